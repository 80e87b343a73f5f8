#include "controls/region_button.h"

#include <objidl.h>
#include <gdiplus.h>

#include <string>

#include "framework/focus_ring.h"
#include "framework/own_messages.h"

CIrrButton::~CIrrButton() { tooltip_.DestroyWindow(); }

void CIrrButton::TakeOutline(HRGN region) {
  outline_.Attach(::CreateRectRgn(0, 0, 0, 0));
  ::CombineRgn(outline_, region, nullptr, RGN_COPY);
  ::GetRgnBox(outline_, &box_);
  ::OffsetRgn(outline_, -box_.left, -box_.top);
  centre_ = {(box_.right - box_.left) / 2 + box_.left, (box_.bottom - box_.top) / 2 + box_.top};
}

void CIrrButton::ApplyWindowRegion() {
  // The window owns the region it is given; it gets a copy so the outline stays ours.
  HRGN windowRegion = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(windowRegion, outline_, nullptr, RGN_COPY);
  if (!::SetWindowRgn(m_hWnd, windowRegion, FALSE)) ::DeleteObject(windowRegion);
}

bool CIrrButton::CreateFromRegion(HRGN region, CWnd* parent) {
  if (region == nullptr || parent == nullptr) return false;
  TakeOutline(region);
  if (!CButton::Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, box_, parent, 0)) return false;
  ApplyWindowRegion();
  return true;
}

void CIrrButton::Reshape(HRGN region) {
  if (region == nullptr || m_hWnd == nullptr) return;
  TakeOutline(region);
  MoveWindow(box_, false);
  ApplyWindowRegion();
  Invalidate(false);
}

void CIrrButton::PreSubclassWindow() { ModifyStyle(0, BS_OWNERDRAW); }

void CIrrButton::SetSkins(HBITMAP normal, HBITMAP hover, HBITMAP pressed) {
  normal_ = normal;
  hover_ = hover;
  pressed_ = pressed;
  disabled_ = normal;
  pictureOrigin_ = {box_.left, box_.top};
}

void CIrrButton::CutSkins(HBITMAP normal, HBITMAP hover, HBITMAP pressed) {
  CClientDC dc(m_hWnd);
  CBitmapCutter cutter(dc);
  const HBITMAP sources[3] = {normal, hover, pressed};
  for (int i = 0; i < 3; ++i) parts_[i].Attach(cutter.Cut(sources[i], box_.left, box_.top, box_.right, box_.bottom));
  normal_ = disabled_ = parts_[0];
  hover_ = parts_[1];
  pressed_ = parts_[2];
  pictureOrigin_ = {0, 0};
}

void CIrrButton::SetHintText(const wchar_t* text) {
  if (text == nullptr) return;
  hintText_ = text;
  // Most region buttons never carry a hint: they get no tooltip window until they do.
  if (tooltip_.m_hWnd == nullptr && (hintText_.empty() || !tooltip_.Create(this))) return;
  if (tooltip_.GetToolCount() == 0) {
    tooltip_.AddTool(this, hintText_.c_str(), GetClientRect(), 1);
  }
  tooltip_.UpdateTipText(hintText_.c_str(), this, 1);
  tooltip_.Activate(true);
}

bool CIrrButton::HitTest(POINT point) const {
  return InsideRegionButtonMargin(box_.right - box_.left, box_.bottom - box_.top, point.x, point.y) &&
         outline_ && ::PtInRegion(outline_, point.x, point.y);
}

void CIrrButton::UpdateHover(POINT point) {
  if (HitTest(point)) {
    if (m_captured == 0 || ::GetCapture() != m_hWnd) {
      ::SetCapture(m_hWnd);
      m_captured = 1;
    }
    if (m_hover != 0) return;
    m_hover = 1;
  } else {
    if (m_captured != 0) {
      m_captured = 0;
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    }
    m_hover = 0;
  }
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIrrButton::DrawItem(DRAWITEMSTRUCT* item) {
  const RegionButtonLook look = ChooseRegionButtonLook(m_selected != 0, (item->itemState & ODS_DISABLED) != 0,
                                                       (item->itemState & ODS_SELECTED) != 0, m_hover != 0);
  if (look.notice != HintNotice::None) {
    const LPARAM clear = look.notice == HintNotice::Show ? 0 : 1;
    ::PostMessageW(GetParent(), kMessageHint, reinterpret_cast<WPARAM>(m_hWnd), clear);
  }
  HBITMAP picture = look.picture == ButtonPicture::Pressed ? pressed_
                    : look.picture == ButtonPicture::Hover  ? hover_
                    : look.picture == ButtonPicture::Disabled ? disabled_
                                                              : normal_;
  CMemoryDC memoryDC(item->hDC);
  ::SetBkMode(memoryDC, TRANSPARENT);
  CSelectObject select(memoryDC, picture);
  CRgn clip(::CreateRectRgn(0, 0, 0, 0));
  const bool hasRegion = ::GetWindowRgn(item->hwndItem, clip) != ERROR;
  if (hasRegion) ::SelectClipRgn(item->hDC, clip);
  RECT window{};
  ::GetWindowRect(item->hwndItem, &window);
  ::BitBlt(item->hDC, 0, 0, window.right - window.left, window.bottom - window.top, memoryDC, pictureOrigin_.x,
           pictureOrigin_.y, SRCCOPY);
  if (hasRegion) ::SelectClipRgn(item->hDC, nullptr);
  DrawFocusRingOf(*item);
}

void CIrrButton::DrawFocusRingOf(const DRAWITEMSTRUCT& item) const {
  if (!WantsFocusRing(item)) return;
  if (outline_) {
    DrawFocusRing(item.hDC, outline_, GetScale());
  } else {
    RECT client{};
    ::GetClientRect(item.hwndItem, &client);
    DrawFocusRing(item.hDC, client, GetScale());
  }
}

bool CIrrButton::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child != CHILDID_SELF) return false;
  info.name.clear();
  DescribeButton(m_hWnd, m_selected != 0, m_hover != 0, hintText_, info);
  return true;
}

LRESULT CIrrButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (PressOnEnter(m_hWnd, message, wParam)) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      return SkinnedButtonDialogCode(Default(), lParam);
    case WM_MOUSEMOVE:
      UpdateHover(PointFromLParam(lParam));
      return Default();
    case WM_LBUTTONDOWN: {
      if (::GetCapture() != m_hWnd) {
        ::SetCapture(m_hWnd);
        m_captured = 1;
      }
      HWND owner = GetOwner() != nullptr ? GetOwner() : GetParent();
      PostOwnMessage(owner, WM_COMMAND, 0, reinterpret_cast<LPARAM>(m_hWnd));
      return Default();
    }
    case WM_LBUTTONDBLCLK:
      // A double click behaves as a second press.
      return WindowProc(WM_LBUTTONDOWN, wParam, lParam);
    case WM_LBUTTONUP:
      if (m_captured != 0) {
        m_captured = 0;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      }
      UpdateHover(PointFromLParam(lParam));
      return Default();
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

CColorBtn::~CColorBtn() { tooltip_.DestroyWindow(); }

bool CColorBtn::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CButton::Create(L"", 0x5001000B, rect, parent, id);  // child, visible, tab stop, owner-draw
}

bool CColorBtn::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child != CHILDID_SELF) return false;
  DescribeButton(m_hWnd, m_selected != 0, m_hover != 0, std::wstring(), info);
  const std::wstring values = L"Red " + std::to_wstring(GetRValue(m_colour)) + L", green " +
                              std::to_wstring(GetGValue(m_colour)) + L", blue " + std::to_wstring(GetBValue(m_colour));
  if (info.name.empty()) info.name = values;
  info.value = values;
  return true;
}

void CColorBtn::DrawItem(DRAWITEMSTRUCT* item) {
  RECT client{};
  ::GetClientRect(item->hwndItem, &client);
  CMemoryDC memoryDC(item->hDC);
  CBitmap bitmap(::CreateCompatibleBitmap(item->hDC, client.right, client.bottom));
  CSelectObject select(memoryDC, bitmap);
  {
    Gdiplus::Graphics graphics(memoryDC.m_hDC);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)));
    graphics.FillRectangle(&brush, 0, 0, static_cast<INT>(client.right), static_cast<INT>(client.bottom));
  }
  if (WantsFocusRing(*item)) DrawFocusRing(memoryDC, client, GetScale());
  ::BitBlt(item->hDC, 0, 0, client.right, client.bottom, memoryDC, 0, 0, SRCCOPY);
}

LRESULT CColorBtn::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (PressOnEnter(m_hWnd, message, wParam)) return 0;
  if (message == WM_GETDLGCODE) return SkinnedButtonDialogCode(Default(), lParam);
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    if (tooltip_.m_hWnd == nullptr && tooltip_.Create(this)) tooltip_.Activate(false);
    tooltip_.RelayEvent(m_hWnd, message, wParam, lParam);
  }
  switch (message) {
    case WM_MOUSEMOVE: {
      const LRESULT result = Default();
      const bool leftDown = (wParam & MK_LBUTTON) != 0;
      if (!(leftDown && m_hover == 0)) {
        TrackHoverWithCapture(m_hWnd, m_hover, leftDown, ::GetActiveWindow() != nullptr);
      }
      ForwardMouseMoveToParent(m_hWnd, wParam, lParam);
      return result;
    }
    case WM_CAPTURECHANGED:
      if (m_hover != 0 && ::GetCapture() == m_hWnd) ::ReleaseCapture();
      Invalidate();
      return Default();
    case WM_KILLFOCUS: {
      const LRESULT result = Default();
      if (m_hover != 0) {
        m_hover = 0;
        Invalidate();
      }
      return result;
    }
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}
