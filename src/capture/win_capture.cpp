#include "capture/win_capture.h"

#include "capture/capture_drawing.h"
#include "capture/capture_geometry.h"
#include "capture/capture_ids.h"
#include "capture/save_dlg.h"
#include "layout/resource_ids.h"

namespace {
constexpr UINT_PTR kDesktopTimer = 3;
}  // namespace

CWinCapture::CWinCapture(CaptureKind kind) : CDialog(IDD_CAPTURE_OVERLAY), kind_(kind) {}

CWinCapture::~CWinCapture() {
  ReleaseFrozenImage();
  if (m_hWnd != nullptr) DestroyWindow();
  for (HCURSOR cursor : {pointingHand_, arrow_}) {
    if (cursor != nullptr) ::DestroyCursor(cursor);
  }
}

void CWinCapture::LoadCursors() {
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  auto load = [&](int resource) {
    const int drawn = PictureSetResource(resource, metrics_.pictureSet);
    auto* cursor = static_cast<HCURSOR>(::LoadImageW(module, MAKEINTRESOURCEW(drawn), IMAGE_CURSOR,
                                                     metrics_.cursor.width, metrics_.cursor.height, 0));
    return cursor != nullptr ? cursor : ::LoadCursorW(module, MAKEINTRESOURCEW(resource));
  };
  pointingHand_ = load(kPointingHandCursor);
  arrow_ = load(kArrowCursor);
}

void CWinCapture::PutBackFrozenBitmap() {
  if (frozen_ == nullptr || frozenPrevious_ == nullptr) return;
  ::SelectObject(*frozen_, frozenPrevious_);
  frozenPrevious_ = nullptr;
}

void CWinCapture::ReleaseFrozenImage() {
  if (frozen_ == nullptr) return;
  PutBackFrozenBitmap();
  delete frozen_;
  frozen_ = nullptr;
  frozenBitmap_.DeleteObject();
}

bool CWinCapture::OnInitDialog() {
  SetWindowText(L"Clipcam Capture");
  metrics_ = OverlayMetrics::At(GetScale());
  windowStyle_.widthFactor = metrics_.windowOutline;
  regionStyle_.widthFactor = metrics_.regionOutline;
  labelFont_.Attach(MakeSizeLabelFont({metrics_.labelFont.width, metrics_.labelFont.height}));
  LoadCursors();
  // Taken before the overlay shows, so none of the tool's own windows is in the tree.
  windows_.Build();
  width_ = ::GetSystemMetrics(SM_CXSCREEN);
  height_ = ::GetSystemMetrics(SM_CYSCREEN);
  {
    CClientDC screen(nullptr);
    frozen_ = new CMemoryDC(screen);
    frozenBitmap_.Attach(CopyScreen(width_, height_));
    if (frozenBitmap_) frozenPrevious_ = ::SelectObject(*frozen_, frozenBitmap_);
  }
  if (kind_ == CaptureKind::Desktop) {
    selection_ = {0, 0, width_, height_};
    KeepOnTop();
    SetTimer(kDesktopTimer, 100);
    return true;
  }
  ::SetCursorPos(width_ / 2, height_ / 2);
  last_ = {width_ / 2, height_ / 2};
  KeepOnTop();
  magnifier_ = std::make_unique<CWinCaptureHelper>(this);
  if (magnifier_->Create(this)) {
    ::SetWindowPos(*magnifier_, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    magnifier_->SetSource(*frozen_, width_, height_);
    magnifier_->Update(last_, kind_ == CaptureKind::Region);
    if (kind_ == CaptureKind::Region && showMagnifier_) magnifier_->ShowWindow(SW_SHOWNOACTIVATE);
  }
  ::SetForegroundWindow(m_hWnd);
  return true;
}

void CWinCapture::KeepOnTop() { ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, width_, height_, SWP_SHOWWINDOW); }

void CWinCapture::PaintOutline(HDC target, const OutlineStyle& style) {
  // As the cross lines: the frozen screen around the outline and its label, then those.
  CSelectObject selectLabel(target, labelFont_);
  const OutlineFigure figure = MeasureOutline(target, style.label, style.widthFactor, selection_);
  const int saved = ::SaveDC(target);
  for (const RECT& band : figure.bands) ::ExcludeClipRect(target, band.left, band.top, band.right, band.bottom);
  if (figure.hasLabel) {
    const RECT& box = figure.label.box;
    ::ExcludeClipRect(target, box.left, box.top, box.right, box.bottom);
  }
  ::BitBlt(target, 0, 0, width_, height_, *frozen_, 0, 0, SRCCOPY);
  ::RestoreDC(target, saved);
  DrawOutline(target, figure, &style == &regionStyle_ ? regionColour_ : windowColour_);
}

void CWinCapture::PaintCrossLines(HDC target) {
  // Each pixel is drawn once, the frozen screen around the lines and then the lines, so
  // nothing flickers and no screen-sized buffer is filled first.
  const int saved = ::SaveDC(target);
  ::ExcludeClipRect(target, 0, last_.y, width_, last_.y + 1);
  ::ExcludeClipRect(target, last_.x, 0, last_.x + 1, height_);
  ::BitBlt(target, 0, 0, width_, height_, *frozen_, 0, 0, SRCCOPY);
  ::RestoreDC(target, saved);
  DrawCrossLines(target, false, 1, false, crossColour_, last_.x, last_.y, width_, height_);
}

void CWinCapture::Paint(HDC dc) {
  if (frozen_ == nullptr || frozenPrevious_ == nullptr) return;
  if (decided_) PaintOutline(dc, windowStyle_);
  switch (kind_) {
    case CaptureKind::Desktop:
    case CaptureKind::Window:
      if (!decided_) PaintOutline(dc, windowStyle_);
      break;
    case CaptureKind::Region:
      if (dragging_ && !decided_) {
        PaintOutline(dc, regionStyle_);
      } else {
        PaintCrossLines(dc);
      }
      break;
  }
}

void CWinCapture::OnMouseMove(POINT point) {
  KeepOnTop();
  bool jumped = false;
  if (kind_ != CaptureKind::Desktop && magnifier_ && magnifier_->m_hWnd != nullptr) {
    jumped = magnifier_->Update(point, kind_ == CaptureKind::Region && !dragging_);
  }
  if (kind_ == CaptureKind::Window) {
    // A window partly off the screen is taken with the screen's pixels only.
    const RECT hit = windows_.HitTest(point);
    const Rect onScreen = ClipToScreen({hit.left, hit.top, hit.right, hit.bottom}, {width_, height_});
    const RECT picked{onScreen.left, onScreen.top, onScreen.right, onScreen.bottom};
    if (!::EqualRect(&picked, &selection_) || jumped) {
      selection_ = picked;
      if (jumped) ::Sleep(30);
      Invalidate();
    }
  } else if (kind_ == CaptureKind::Region) {
    if (dragging_) {
      const Rect spanned = SpannedRect({anchor_.x, anchor_.y}, {point.x, point.y});
      selection_ = {spanned.left, spanned.top, spanned.right, spanned.bottom};
    }
    Invalidate();
  }
  last_ = point;
}

void CWinCapture::Decide() {
  const PixelPoint at = BarPosition({selection_.left, selection_.top, selection_.right, selection_.bottom},
                                    {width_, height_}, metrics_);
  CSaveDlg bar(this);
  bar.m_x = at.x;
  bar.m_y = at.y;
  const INT_PTR answer = bar.DoModal();
  decided_ = true;
  Invalidate();
  if (magnifier_ && magnifier_->m_hWnd != nullptr) magnifier_->ShowWindow(SW_HIDE);
  ::Sleep(30);
  Invalidate();
  EndDialog(answer == IDOK ? IDOK : IDCANCEL);
}

void CWinCapture::OnLeftButtonDown(POINT point) {
  switch (kind_) {
    case CaptureKind::Desktop:
      break;
    case CaptureKind::Window:
      Decide();
      break;
    case CaptureKind::Region:
      dragging_ = !dragging_;
      if (dragging_) {
        anchor_ = point;
        Invalidate();
      } else {
        Decide();
        Invalidate();
      }
      break;
  }
}

bool CWinCapture::OnKeyDown(WPARAM key) {
  POINT moved = last_;
  switch (key) {
    case VK_RETURN:
      return true;  // never ends the overlay
    case VK_SPACE:
      OnLeftButtonDown(last_);
      return true;
    case VK_LEFT:
      --moved.x;
      break;
    case VK_UP:
      --moved.y;
      break;
    case VK_RIGHT:
      ++moved.x;
      break;
    case VK_DOWN:
      ++moved.y;
      break;
    case VK_ESCAPE:
      OnCancel();
      return true;
    default:
      return false;
  }
  const PixelPoint kept = ClampToScreen({moved.x, moved.y}, {width_, height_});
  moved = {kept.x, kept.y};
  ::SetCursorPos(moved.x, moved.y);
  OnMouseMove(moved);
  return true;
}

LRESULT CWinCapture::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Painting does not move the window (a z-order change costs more than the paint); every
      // pointer move puts the overlay back on top.
      Paint(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);  // everything is drawn while erasing
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;  // the keys come here before the dialog manager sees them
    case WM_KEYDOWN:
      if (OnKeyDown(wParam)) return 0;
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(PointFromLParam(lParam));
      return 0;
    case WM_RBUTTONUP:
      OnCancel();
      return 0;
    case WM_SETCURSOR:
      if (kind_ != CaptureKind::Desktop) {
        ::SetCursor(kind_ == CaptureKind::Window ? pointingHand_ : arrow_);
      }
      return TRUE;
    case WM_TIMER:
      if (wParam == kDesktopTimer) {
        KillTimer(kDesktopTimer);
        decided_ = true;
        Invalidate();
        const PixelPoint at = DesktopBarPosition({width_, height_}, metrics_);
        CSaveDlg bar(this);
        bar.m_x = at.x;
        bar.m_y = at.y;
        EndDialog(bar.DoModal() == IDOK ? IDOK : IDCANCEL);
        return 0;
      }
      break;
    case WM_DESTROY:
      // The frozen bitmap leaves its context, so that it can be copied from another.
      PutBackFrozenBitmap();
      if (magnifier_ && magnifier_->m_hWnd != nullptr) magnifier_->DestroyWindow();
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

HBITMAP CWinCapture::ExtractImage() {
  if (::IsRectEmpty(&selection_)) return nullptr;
  if (kind_ == CaptureKind::Desktop) return frozenBitmap_ ? CopyBitmap(frozenBitmap_) : nullptr;
  const int width = selection_.right - selection_.left;
  const int height = selection_.bottom - selection_.top;
  CClientDC screen(nullptr);
  CMemoryDC memory(screen);
  CBitmap picture(::CreateCompatibleBitmap(screen, width, height));
  if (memory.m_hDC == nullptr || !picture) {
    ReleaseFrozenImage();
    return nullptr;
  }
  // The picture is cut from the frozen image the user chose on: the screen itself may still
  // show the overlay's frame and size label while the overlay goes away.
  bool copied = false;
  if (frozenBitmap_) {
    PutBackFrozenBitmap();
    CMemoryDC source(screen);
    if (source.m_hDC != nullptr) {
      CSelectObject from(source, frozenBitmap_);
      CSelectObject to(memory, picture);
      copied = ::BitBlt(memory, 0, 0, width, height, source, selection_.left, selection_.top, SRCCOPY) != FALSE;
    }
  }
  ReleaseFrozenImage();
  if (!copied) {
    CSelectObject select(memory, picture);
    ::BitBlt(memory, 0, 0, width, height, screen, selection_.left, selection_.top, SRCCOPY);
  }
  return CopyBitmap(picture);
}

HBITMAP SelectCaptureImage(int kind) {
  if (kind < 0 || kind > 2) return nullptr;
  CWinCapture overlay(static_cast<CaptureKind>(kind));
  if (overlay.DoModal() != IDOK) return nullptr;
  return overlay.ExtractImage();
}
