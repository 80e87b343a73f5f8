#include "capture/magnifier.h"

#include "capture/capture_drawing.h"
#include "capture/capture_geometry.h"
#include "capture/capture_ids.h"

void CCtrZoom::SetSource(HDC frozen, int screenWidth, int screenHeight) {
  frozen_ = frozen;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
}

void CCtrZoom::SetCursor(POINT point, bool showPosition) {
  cursor_ = point;
  showPosition_ = showPosition;
  Invalidate();
}

void CCtrZoom::SetLabelFont(SIZE size) { label_.Attach(MakeSizeLabelFont(size)); }

SIZE CCtrZoom::DrawingSize() const {
  const RECT window = GetWindowRect();
  return SIZE{window.right - window.left - 4, window.bottom - window.top - 4};
}

void CCtrZoom::DrawMagnified(HDC dc) {
  const SIZE size = DrawingSize();
  const int k = Factor();
  CMemoryDC memory(dc);
  CBitmap bitmap(::CreateCompatibleBitmap(dc, size.cx, size.cy));
  if (memory.m_hDC == nullptr || !bitmap) return;
  CSelectObject select(memory, bitmap);
  const MagnifiedParts parts =
      MagnifierParts(size.cx, size.cy, {cursor_.x, cursor_.y}, {screenWidth_, screenHeight_}, k);
  const Rect& s = parts.source;
  const Rect& d = parts.destination;
  ::PatBlt(memory, 0, 0, size.cx, size.cy, BLACKNESS);
  CSelectObject selectLabel(memory, label_);
  if (frozen_ != nullptr) {
    ::SetStretchBltMode(memory, COLORONCOLOR);
    ::StretchBlt(memory, d.left, d.top, d.Width(), d.Height(), frozen_, s.left, s.top, s.Width(), s.Height(), SRCCOPY);
  }
  DrawCrossLines(memory, showPosition_, k, true, 0, size.cx / 2, size.cy / 2, size.cx, size.cy);
  ::BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
}

LRESULT CCtrZoom::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      DrawMagnified(dc);
      return 0;
    }
    default:
      return CStatic::WindowProc(message, wParam, lParam);
  }
}

CWinCaptureHelper::CWinCaptureHelper(CWnd* overlay) : CDialog(IDD_CAPTURE_MAGNIFIER, overlay) {}

bool CWinCaptureHelper::OnInitDialog() {
  SetWindowText(L"Clipcam Magnifier");
  zoom_.SubclassDlgItem(IDC_CAPTURE_ZOOM, this);
  // Placed in pixels rather than by the template's dialog units, which follow the dialog
  // font and so only roughly the scale.
  metrics_ = OverlayMetrics::At(GetScale());
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, metrics_.magnifier.width, metrics_.magnifier.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const Rect& zoom = metrics_.zoom;
  ::SetWindowPos(zoom_, nullptr, zoom.left, zoom.top, zoom.Width(), zoom.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  zoom_.SetFactor(metrics_.zoomFactor);
  zoom_.SetLabelFont({metrics_.labelFont.width, metrics_.labelFont.height});
  return false;
}

void CWinCaptureHelper::SetSource(HDC frozen, int screenWidth, int screenHeight) {
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  zoom_.SetSource(frozen, screenWidth, screenHeight);
}

bool CWinCaptureHelper::Update(POINT point, bool showPosition) {
  const RECT window = GetWindowRect();
  const MagnifierMove move = PlaceMagnifier({window.left, window.top, window.right, window.bottom}, point.x,
                                            {screenWidth_, screenHeight_}, metrics_.magnifierJump);
  if (move.moved) {
    ::SetWindowPos(m_hWnd, HWND_TOP, move.topLeft.x, move.topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
  zoom_.SetCursor(point, showPosition);
  return move.moved;
}

LRESULT CWinCaptureHelper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST:
      // The mouse goes through to the overlay below (same thread): a quick move onto the
      // magnifier is the overlay's move, which sends the magnifier to the other corner, and a
      // click there is the overlay's click.
      return HTTRANSPARENT;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
    case WM_CTLCOLORSTATIC:
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0x29, 0x29, 0x29));
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
