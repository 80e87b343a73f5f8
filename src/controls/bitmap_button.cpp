#include "controls/bitmap_button.h"

#include <algorithm>

#include "framework/focus_ring.h"

namespace {

constexpr DWORD kButtonStyle = 0x5001000B;  // child, visible, tab stop, owner-draw push button

}  // namespace

CBitmapCutter::CBitmapCutter(HDC compatibleWith)
    : compatibleWith_(compatibleWith), source_(compatibleWith), target_(compatibleWith) {}

CBitmapCutter::~CBitmapCutter() {
  // The contexts give their last bitmaps back before they go.
  if (sourceDefault_ != nullptr) ::SelectObject(source_, sourceDefault_);
  if (targetDefault_ != nullptr) ::SelectObject(target_, targetDefault_);
}

HBITMAP CBitmapCutter::Cut(HBITMAP source, int left, int top, int right, int bottom) {
  if (source == nullptr) return nullptr;
  const int width = right - left;
  const int height = bottom - top;
  HBITMAP copy = ::CreateCompatibleBitmap(compatibleWith_, width, height);
  if (copy == nullptr) return nullptr;
  HGDIOBJ previousSource = ::SelectObject(source_, source);
  HGDIOBJ previousTarget = ::SelectObject(target_, copy);
  if (sourceDefault_ == nullptr) sourceDefault_ = previousSource;
  if (targetDefault_ == nullptr) targetDefault_ = previousTarget;
  ::BitBlt(target_, 0, 0, width, height, source_, left, top, SRCCOPY);
  // The copy leaves the context at once: its owner may free or select it anywhere.
  ::SelectObject(target_, targetDefault_);
  return copy;
}

void ForwardMouseMoveToParent(HWND window, WPARAM flags, LPARAM point) {
  HWND parent = ::GetParent(window);
  if (parent == nullptr) return;
  POINT p = PointFromLParam(point);
  ::MapWindowPoints(window, parent, &p, 1);
  ::PostMessageW(parent, WM_MOUSEMOVE, flags, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void TrackHoverWithCapture(HWND button, int& hover, bool leftDown, bool mayCapture) {
  if (::GetCapture() != button && mayCapture) {
    hover = 1;
    ::SetCapture(button);
    ::InvalidateRect(button, nullptr, TRUE);
    return;
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  if (::WindowFromPoint(cursor) == button) return;
  if (hover != 0) {
    hover = 0;
    ::InvalidateRect(button, nullptr, TRUE);
  }
  if (!leftDown) ::ReleaseCapture();
}

CGDIBitmapBtn::CGDIBitmapBtn(BitmapButtonVariant variant) : variant_(variant) {
  if (variant == BitmapButtonVariant::Config) {
    m_hoverColour = RGB(200, 200, 200);
    m_normalColour = RGB(83, 92, 107);
    m_pressedColour = RGB(250, 250, 250);
  } else {
    m_hoverColour = RGB(255, 255, 255);
    m_normalColour = RGB(83, 97, 103);
    m_pressedColour = RGB(38, 29, 5);
  }
}

CGDIBitmapBtn::~CGDIBitmapBtn() { tooltip_.DestroyWindow(); }

bool CGDIBitmapBtn::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CButton::Create(L"", kButtonStyle, rect, parent, id);
}

void CGDIBitmapBtn::PreSubclassWindow() { ModifyStyle(0, WS_TABSTOP); }

void CGDIBitmapBtn::SetBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled, int left, int top,
                               int right, int bottom) {
  CClientDC dc(m_hWnd);
  CBitmapCutter cutter(dc);
  const HBITMAP sources[4] = {normal, hover, pressed,
                              variant_ == BitmapButtonVariant::Config ? disabled : nullptr};
  for (int i = 0; i < 4; ++i) {
    if (sources[i] == nullptr) continue;
    // A disabled look taken from the normal picture draws from the normal part.
    if (i == 3 && sources[3] == sources[0]) {
      pictures_[3].DeleteObject();
      continue;
    }
    pictures_[i].Attach(cutter.Cut(sources[i], left, top, right, bottom));
  }
  ModifyStyle(WS_BORDER, 0);
}

void CGDIBitmapBtn::SetCaption(const wchar_t* text, int offsetX, int offsetY) {
  caption_ = text != nullptr ? text : L"";
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  Invalidate();
}

void CGDIBitmapBtn::SetCheck(int state) {
  if (state == m_selected) return;
  m_selected = state;
  Invalidate();
}

void CGDIBitmapBtn::EnsureToolTip() {
  if (tooltip_.m_hWnd != nullptr || m_hWnd == nullptr) return;
  if (tooltip_.Create(this)) tooltip_.Activate(false);
}

void CGDIBitmapBtn::SetToolTipText(const wchar_t* text, bool activate) {
  if (text == nullptr || variant_ == BitmapButtonVariant::Capture) return;
  tooltipText_ = text;
  // Most buttons never carry a hint: they get no tooltip window until they do.
  if (tooltipText_.empty() && tooltip_.m_hWnd == nullptr) return;
  EnsureToolTip();
  if (tooltip_.GetToolCount() == 0) tooltip_.AddTool(this, tooltipText_.c_str(), GetClientRect(), 1);
  tooltip_.UpdateTipText(tooltipText_.c_str(), this, 1);
  tooltip_.Activate(activate);
}

void CGDIBitmapBtn::DrawItem(DRAWITEMSTRUCT* item) {
  BitmapButtonState state;
  state.selectable = m_selectable != 0;
  state.selected = m_selected != 0;
  state.pressed = (item->itemState & ODS_SELECTED) != 0;
  state.disabled = (item->itemState & ODS_DISABLED) != 0;
  state.hover = m_hover != 0;
  const BitmapButtonLook look = ChooseBitmapButtonLook(variant_, state);
  if (look.notify) ::PostMessageW(GetParent(), kMessageHint, reinterpret_cast<WPARAM>(m_hWnd), 0);

  HBITMAP picture = pictures_[static_cast<int>(look.picture)];
  if (picture == nullptr) picture = pictures_[static_cast<int>(ButtonPicture::Normal)];
  const COLORREF colour = look.colour == CaptionColour::Pressed ? m_pressedColour
                          : look.colour == CaptionColour::Hover ? m_hoverColour
                                                                 : m_normalColour;
  RECT client{};
  ::GetClientRect(item->hwndItem, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;

  CMemoryDC pictureDC(item->hDC);
  CSelectObject selectPicture(pictureDC, picture);
  if (caption_.empty()) {
    ::BitBlt(item->hDC, 0, 0, width, height, pictureDC, 0, 0, SRCCOPY);
    if (WantsFocusRing(*item)) DrawFocusRing(item->hDC, client, GetScale());
    return;
  }

  CMemoryDC composeDC(item->hDC);
  CBitmap composed(::CreateCompatibleBitmap(item->hDC, width, height));
  CSelectObject selectComposed(composeDC, composed);
  ::BitBlt(composeDC, 0, 0, width, height, pictureDC, 0, 0, SRCCOPY);
  ::SetBkMode(composeDC, TRANSPARENT);
  ::SetTextColor(composeDC, colour);
  const FontRequest& request = m_captionFont != nullptr                     ? *m_captionFont
                               : variant_ == BitmapButtonVariant::Config ? kCaptionFont
                                                                         : kCaptureCaptionFont;
  // Caption rectangle and offsets are 100 % values like every layout value.
  const CDpiScale scale = GetScale();
  CFont font(scale.MakeFont(request));
  CSelectObject selectFont(composeDC, font);
  SIZE extent{};
  ::GetTextExtentPoint32W(composeDC, caption_.c_str(), static_cast<int>(caption_.size()), &extent);

  CaptionPlacement placement;
  placement.ownRect = m_ownCaptionRect != 0;
  const RECT captionRect =
      scale.ToRECT({m_captionRect.left, m_captionRect.top, m_captionRect.right, m_captionRect.bottom});
  placement.rect = {captionRect.left, captionRect.top, captionRect.right, captionRect.bottom};
  placement.offsetX = scale(offsetX_);
  placement.offsetY = scale(offsetY_);
  placement.leftMargin = scale(placement.leftMargin);
  placement.sideMargin = scale(placement.sideMargin);
  placement.pressShift = scale(placement.pressShift);
  // The shift follows the colour, so an owner giving hover the pressed colour gets it too.
  const bool pressedLook = colour == m_pressedColour;
  Rect at = CaptionRect({client.left, client.top, client.right, client.bottom}, extent.cy, placement, pressedLook);
  UINT flags = 0x8130 | m_captionAlign;  // one line, cut with an ellipsis
  if (m_captionWraps != 0) {
    // Lines broken at words, as many as the button's height takes, centred as one block.
    RECT measure{at.left, 0, at.right, 0};
    flags = DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EDITCONTROL | m_captionAlign;
    ::DrawTextW(composeDC, caption_.c_str(), static_cast<int>(caption_.size()), &measure, flags | DT_CALCRECT);
    const int lines = std::min<int>(measure.bottom - measure.top, client.bottom - client.top);
    at = CaptionRect({client.left, client.top, client.right, client.bottom}, std::max<int>(lines, extent.cy), placement,
                     pressedLook);
  }
  RECT textRect{at.left, at.top, at.right, at.bottom};
  ::DrawTextW(composeDC, caption_.c_str(), static_cast<int>(caption_.size()), &textRect, flags);
  if (WantsFocusRing(*item)) DrawFocusRing(composeDC, client, scale);
  ::BitBlt(item->hDC, 0, 0, width, height, composeDC, 0, 0, SRCCOPY);
}

bool CGDIBitmapBtn::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child != CHILDID_SELF) return false;
  info.name = caption_;
  DescribeButton(m_hWnd, m_selectable != 0 && m_selected != 0, m_hover != 0, tooltipText_, info);
  return true;
}

void CGDIBitmapBtn::OnMouseMove(WPARAM flags, LPARAM point) {
  const bool leftDown = (flags & MK_LBUTTON) != 0;
  if (leftDown && m_hover == 0) return;
  TrackHoverWithCapture(m_hWnd, m_hover, leftDown,
                        ::GetActiveWindow() != nullptr && (GetOwner() != nullptr || GetParent() != nullptr));
  Invalidate();
  ForwardMouseMoveToParent(m_hWnd, flags, point);
}

LRESULT CGDIBitmapBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    EnsureToolTip();
    tooltip_.RelayEvent(m_hWnd, message, wParam, lParam);
  }
  if (PressOnEnter(m_hWnd, message, wParam)) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      return SkinnedButtonDialogCode(Default(), lParam);
    case WM_MOUSEMOVE: {
      const LRESULT result = Default();
      OnMouseMove(wParam, lParam);
      return result;
    }
    case WM_CAPTURECHANGED:
      if (m_hover != 0) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        Invalidate();
      }
      return Default();
    case WM_KILLFOCUS: {
      const LRESULT result = Default();
      m_hover = 0;
      Invalidate();
      return result;
    }
    case WM_LBUTTONDOWN: {
      HWND owner = GetOwner() != nullptr ? GetOwner() : GetParent();
      if (owner != nullptr && ::GetActiveWindow() != owner) ::SetActiveWindow(owner);
      return Default();
    }
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}
