#include "lighting/png_hslider.h"
#include "framework/focus_ring.h"
#include "framework/own_messages.h"

#include <algorithm>
#include <string>

#include <objidl.h>
#include <gdiplus.h>

namespace {

std::unique_ptr<Gdiplus::Image> LoadThumbPicture(const wchar_t* path) {
  if (path == nullptr) return nullptr;
  // Decode into memory of our own so the file is not held open for the slider's life.
  Gdiplus::Bitmap file(path);
  if (file.GetLastStatus() != Gdiplus::Ok) return nullptr;
  std::unique_ptr<Gdiplus::Image> copy(file.Clone(0, 0, static_cast<INT>(file.GetWidth()),
                                                  static_cast<INT>(file.GetHeight()), PixelFormat32bppARGB));
  if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return copy;
}

}  // namespace

CPngHSlider::CPngHSlider() = default;

CPngHSlider::~CPngHSlider() = default;

bool CPngHSlider::Create(const wchar_t* picturePath, const wchar_t* secondPicturePath, CWnd* parent, UINT id,
                         CWnd* owner, int trackLeft, int trackTop, int trackRight, int trackBottom) {
  if (parent == nullptr) return false;
  picture_ = LoadThumbPicture(picturePath);
  secondPicture_ = LoadThumbPicture(secondPicturePath);
  width_ = picture_ ? static_cast<int>(picture_->GetWidth()) : 0;
  height_ = picture_ ? static_cast<int>(picture_->GetHeight()) : 0;
  id_ = id;
  owner_ = owner != nullptr ? owner->m_hWnd : parent->m_hWnd;
  track_ = SliderTrack{trackLeft, trackTop, trackRight, trackBottom, width_, 0, 10};
  position_ = 0;
  const RECT rect{trackLeft - width_ / 2, trackTop - height_ / 2, trackLeft - width_ / 2 + width_,
                  trackTop - height_ / 2 + height_};
  if (!CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent->m_hWnd, id)) return false;
  ModifyStyleEx(0, WS_EX_TOPMOST);
  CutShape();
  return true;
}

void CPngHSlider::SetRange(int minimum, int maximum) {
  track_.minimum = minimum;
  track_.maximum = maximum;
}

void CPngHSlider::SetPos(int value) {
  position_ = SliderPositionFor(track_, value);
  MoveThumb(ThumbLeftFor(track_, position_));
  Invalidate(false);
}

void CPngHSlider::MoveThumb(int left) {
  ::SetWindowPos(m_hWnd, nullptr, left, track_.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CPngHSlider::ThumbLeftInOwner() const {
  POINT corner{0, 0};
  ::MapWindowPoints(m_hWnd, owner_, &corner, 1);
  return corner.x;
}

void CPngHSlider::CutShape() {
  if (!picture_ || width_ <= 0 || height_ <= 0) return;
  // The picture over opaque black; whatever has the top-left pixel's colour is cut away.
  CDibSection canvas;
  if (!canvas.Create(width_, height_)) return;
  {
    CMemoryDC dc(nullptr);
    CSelectObject select(dc, canvas.bitmap);
    Gdiplus::Graphics graphics(dc.m_hDC);
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    graphics.DrawImage(picture_.get(), 0, 0, width_, height_);
  }
  ::GdiFlush();
  const unsigned transparent = canvas.pixels[0] & 0x00FFFFFF;
  HRGN shape = ::CreateRectRgn(0, 0, width_, height_);
  for (int x = 0; x < width_; ++x) {
    for (int y = 0; y < height_; ++y) {
      if ((canvas.pixels[y * width_ + x] & 0x00FFFFFF) != transparent) continue;
      CRgn pixel(::CreateRectRgn(x, y, x + 1, y + 1));
      ::CombineRgn(shape, shape, pixel, RGN_XOR);
    }
  }
  // The window owns its shape from here on.
  if (!::SetWindowRgn(m_hWnd, shape, TRUE)) ::DeleteObject(shape);
}

void CPngHSlider::Paint() {
  CPaintDC dc(m_hWnd);
  if (picture_) {
    Gdiplus::Graphics graphics(dc.m_hDC);
    graphics.DrawImage(picture_.get(), 0, 0, width_, height_);
  }
  if (::GetFocus() == m_hWnd && FocusRingsShown()) DrawFocusRing(dc.m_hDC, GetClientRect(), GetScale());
}

bool CPngHSlider::OnKey(WPARAM key) {
  const int range = track_.maximum - track_.minimum;
  const int page = std::max(1, range / 16);
  int value = position_;
  switch (key) {
    case VK_LEFT:
    case VK_DOWN: value -= 1; break;
    case VK_RIGHT:
    case VK_UP: value += 1; break;
    case VK_PRIOR: value += page; break;
    case VK_NEXT: value -= page; break;
    case VK_HOME: value = track_.minimum; break;
    case VK_END: value = track_.maximum; break;
    default: return false;
  }
  value = std::clamp(value, track_.minimum, track_.maximum);
  if (dragging_ || value == position_) return true;
  SetPos(value);
  // The owner takes it as it takes a dropped thumb.
  PostOwnMessage(owner_, kMessageSliderReleased, static_cast<WPARAM>(position_), static_cast<LPARAM>(id_));
  RaiseAccessibleEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd);
  return true;
}

bool CPngHSlider::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child != CHILDID_SELF) return false;
  info.kind = AccessibleKind::Slider;
  info.value = std::to_wstring(position_);
  return true;
}

LRESULT CPngHSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (OnKey(wParam)) return 0;
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate(false);
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
      ::SetFocus(m_hWnd);
      [[fallthrough]];
    case WM_LBUTTONDBLCLK:
      ::SetCapture(m_hWnd);
      grabX_ = PointFromLParam(lParam).x;
      pressLeft_ = ThumbLeftInOwner();
      dragging_ = true;
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT mouse = PointFromLParam(lParam);
        ::MapWindowPoints(m_hWnd, owner_, &mouse, 1);
        MoveThumb(ThumbLeftWithinTrack(track_, mouse.x - grabX_));
      }
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) {
        dragging_ = false;
        ::ReleaseCapture();
        position_ = SliderValueOnRelease(track_, pressLeft_, ThumbLeftInOwner(), position_);
        PostOwnMessage(owner_, kMessageSliderReleased, static_cast<WPARAM>(position_), static_cast<LPARAM>(id_));
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken away mid-drag (another window, a message box): the drag is dropped and
      // the thumb goes back to the stored position.
      if (dragging_) {
        dragging_ = false;
        MoveThumb(ThumbLeftFor(track_, position_));
      }
      return 0;
    case WM_NCDESTROY:
      picture_.reset();
      secondPicture_.reset();
      return CWnd::WindowProc(message, wParam, lParam);
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}
