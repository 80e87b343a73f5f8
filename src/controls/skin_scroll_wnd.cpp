#include <memory>
#include "framework/own_messages.h"

#include "controls/skin_scroll_bar.h"

namespace {

constexpr UINT kMessageLayout = WM_USER + 100;  // 0x464: wParam vertical bar present, lParam left bar
constexpr UINT kHorizontalBarId = 100;
constexpr UINT kVerticalBarId = 101;
constexpr UINT kClipId = 200;
constexpr UINT_PTR kSyncTimer = 100;
constexpr UINT kSyncInterval = 500;

enum SizeBoxCorner { kNoCorner = 0, kBottomLeft = 1, kBottomRight = 2 };

// The child that clips the wrapped window's own bars away; it also keeps the skin and
// the wrapped window's previous procedure.
class CScrollLimit : public CWnd {
 public:
  HBITMAP skin = nullptr;
  WNDPROC previousProc = nullptr;

 protected:
  const wchar_t* OwnClassName() const override { return L"TavixScrollLimit"; }
};

class CSkinScrollWnd : public CWnd {
 public:
  int barThickness = 16;
  CSkinScrollBar horizontal;
  CSkinScrollBar vertical;
  CScrollLimit limit;
  bool forwarding = false;
  int corner = kNoCorner;
  HWND wrapped = nullptr;
  bool destroying = false;

  bool Wrap(HWND window, HBITMAP skin, const Scale& scale);
  void Unwrap();
  void CopyScrollInfo(CSkinScrollBar& bar, int which, bool onlyWhenDifferent);

 protected:
  const wchar_t* OwnClassName() const override { return L"TavixSkinScrollFrame"; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsOwnMessage(UINT message) const override { return message == kMessageLayout; }
  void PostNcDestroy() override { delete this; }
};

LRESULT CALLBACK WrappedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The wrapped window sits in the frame's clip window. The frame is found through the
// framework's own map, never through data stored on the window, which other programs can
// write.
CSkinScrollWnd* FrameOf(HWND window) {
  HWND limit = ::GetParent(window);
  auto* frame = limit != nullptr ? dynamic_cast<CSkinScrollWnd*>(CWnd::FromHandle(::GetParent(limit))) : nullptr;
  return frame != nullptr && frame->wrapped == window ? frame : nullptr;
}

bool SameInfo(const ScrollState& state, const SCROLLINFO& info) {
  return state.minimum == info.nMin && state.maximum == info.nMax && state.page == static_cast<int>(info.nPage) &&
         state.position == info.nPos;
}

void CSkinScrollWnd::CopyScrollInfo(CSkinScrollBar& bar, int which, bool onlyWhenDifferent) {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(wrapped, which, &info)) return;
  if (onlyWhenDifferent && SameInfo(bar.State(), info)) return;
  bar.SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
}

bool CSkinScrollWnd::Wrap(HWND window, HBITMAP skin, const Scale& scale) {
  wrapped = window;
  HWND parent = ::GetParent(window);
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
  DWORD frameStyle = WS_CHILD | (style & WS_VISIBLE);
  DWORD frameExStyle = 0;
  int shrinkX = 0;
  int shrinkY = 0;
  if (style & WS_BORDER) {
    frameStyle |= WS_BORDER;
    ::SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_BORDER));
    shrinkX += 2 * ::GetSystemMetrics(SM_CXBORDER);
    shrinkY += 2 * ::GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    frameExStyle |= WS_EX_CLIENTEDGE;
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    shrinkX += 2 * ::GetSystemMetrics(SM_CXEDGE);
    shrinkY += 2 * ::GetSystemMetrics(SM_CXEDGE);
  }
  if (exStyle & WS_EX_TOOLWINDOW) frameExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  const int width = rect.right - rect.left - shrinkX;
  const int height = rect.bottom - rect.top - shrinkY;

  if (!CreateEx(frameExStyle, nullptr, L"SkinScrollBarFrame", frameStyle, rect, parent,
                static_cast<UINT_PTR>(::GetDlgCtrlID(window)))) {
    return false;
  }
  const RECT none{0, 0, 1, 1};
  limit.CreateEx(0, nullptr, L"LIMIT", WS_CHILD | WS_VISIBLE, none, m_hWnd, kClipId);
  horizontal.Create(WS_CHILD | SBS_HORZ, none, this, kHorizontalBarId);
  vertical.Create(WS_CHILD | SBS_VERT, none, this, kVerticalBarId);
  horizontal.SetScale(scale);
  vertical.SetScale(scale);
  horizontal.SetBarSkin(skin);
  vertical.SetBarSkin(skin);
  barThickness = vertical.Cell();
  limit.skin = skin;

  ::SetParent(window, limit.m_hWnd);
  ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  limit.previousProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WrappedProc)));

  SetTimer(kSyncTimer, kSyncInterval);
  const RECT client = GetClientRect();
  limit.MoveWindow(client);
  // Let the window work out its non-client room again through the new procedure.
  ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  return true;
}

// The frame deletes itself once its window is gone. When the frame is already being
// destroyed (its parent is closing), the window goes down with it and is not moved back.
void CSkinScrollWnd::Unwrap() {
  HWND window = wrapped;
  ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(limit.previousProc));
  wrapped = nullptr;
  if (destroying) return;
  RECT rect = GetWindowRect();
  HWND parent = GetParent();
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  ::SetParent(window, parent);
  ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  DestroyWindow();
}

LRESULT CSkinScrollWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      destroying = true;
      KillTimer(kSyncTimer);
      return Default();
    case kMessageLayout: {
      RECT clip = GetClientRect();
      const int s = barThickness;
      if (horizontal.IsWindowVisible()) clip.bottom -= s;
      const bool verticalBar = wParam != 0;
      const bool leftBar = lParam != 0;
      if (verticalBar && vertical.IsWindowVisible()) {
        if (leftBar) {
          clip.left += s;
        } else {
          clip.right -= s;
        }
      }
      limit.MoveWindow(clip);
      if (wrapped != nullptr) {
        ::SetWindowPos(wrapped, nullptr, verticalBar && leftBar ? -s : 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_SIZE:
      if (lParam != 0) {
        if (HWND first = ::GetWindow(m_hWnd, GW_CHILD); first != nullptr) {
          ::MoveWindow(first, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        }
      }
      return Default();
    case WM_VSCROLL:
    case WM_HSCROLL: {
      if (wrapped == nullptr) return 0;
      auto* bar = message == WM_VSCROLL ? &vertical : &horizontal;
      forwarding = true;
      ::SendMessageW(wrapped, message, MAKEWPARAM(LOWORD(wParam), HIWORD(wParam)), 0);
      forwarding = false;
      if (LOWORD(wParam) != SB_THUMBTRACK) CopyScrollInfo(*bar, message == WM_VSCROLL ? SB_VERT : SB_HORZ, false);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kSyncTimer && wrapped != nullptr) {
        if (vertical.IsWindowVisible() && !vertical.Dragging()) CopyScrollInfo(vertical, SB_VERT, true);
        if (horizontal.IsWindowVisible() && !horizontal.Dragging()) CopyScrollInfo(horizontal, SB_HORZ, true);
        return 0;
      }
      return Default();
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      if (corner != kNoCorner && limit.skin != nullptr) {
        const RECT client = GetClientRect();
        const int s = barThickness;
        CMemoryDC skinDC(dc);
        CSelectObject select(skinDC, limit.skin);
        const int x = corner == kBottomLeft ? 0 : client.right - s;
        const int row = corner == kBottomLeft ? 1 : 0;
        ::BitBlt(dc, x, client.bottom - s, s, s, skinDC, 8 * s, row * s, SRCCOPY);
      }
      return 0;
    }
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void SyncOnErase(CSkinScrollWnd* frame, HWND window) {
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  struct Bar {
    LONG_PTR flag;
    int which;
    CSkinScrollBar* bar;
  };
  for (const Bar& b : {Bar{WS_VSCROLL, SB_VERT, &frame->vertical}, Bar{WS_HSCROLL, SB_HORZ, &frame->horizontal}}) {
    if (!(style & b.flag)) continue;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(window, b.which, &info)) continue;
    if (!SameInfo(b.bar->State(), info)) {
      b.bar->SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
      b.bar->EnableWindow(info.nMax >= static_cast<int>(info.nPage));
    }
  }
}

void PlaceBars(CSkinScrollWnd* frame, HWND window, NCCALCSIZE_PARAMS* params) {
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
  const int s = frame->barThickness;
  const int system = ::GetSystemMetrics(SM_CXVSCROLL);
  const bool verticalBar = (style & WS_VSCROLL) != 0;
  const bool horizontalBar = (style & WS_HSCROLL) != 0;
  const bool leftBar = (exStyle & WS_EX_LEFTSCROLLBAR) != 0;
  RECT& client = params->rgrc[0];
  if (verticalBar) {
    if (leftBar) {
      client.left -= system - s;
    } else {
      client.right += system - s;
    }
  }
  if (horizontalBar) client.bottom += system - s;

  const RECT frameClient = frame->GetClientRect();
  if (verticalBar) {
    const int x = leftBar ? 0 : frameClient.right - s;
    ::SetWindowPos(frame->vertical.m_hWnd, nullptr, x, 0, s, frameClient.bottom - (horizontalBar ? s : 0),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    frame->vertical.ShowWindow(SW_HIDE);
  }
  if (horizontalBar) {
    const int x = verticalBar && leftBar ? s : 0;
    ::SetWindowPos(frame->horizontal.m_hWnd, nullptr, x, frameClient.bottom - s,
                   frameClient.right - (verticalBar ? s : 0), s, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    frame->horizontal.ShowWindow(SW_HIDE);
  }
  frame->corner = verticalBar && horizontalBar ? (leftBar ? kBottomLeft : kBottomRight) : kNoCorner;
  PostOwnMessage(frame->m_hWnd, kMessageLayout, verticalBar ? 1 : 0, leftBar ? 1 : 0);
}

LRESULT CALLBACK WrappedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CSkinScrollWnd* frame = FrameOf(window);
  if (frame == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC previous = frame->limit.previousProc;
  if (message == WM_DESTROY) {
    frame->Unwrap();
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
  }
  const LRESULT result = ::CallWindowProcW(previous, window, message, wParam, lParam);
  if (!frame->forwarding) {
    if (message == WM_ERASEBKGND) {
      SyncOnErase(frame, window);
    } else if (message == WM_NCCALCSIZE && wParam != 0) {
      PlaceBars(frame, window, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    }
  }
  return result;
}

}  // namespace

bool AttachSkinScrollBars(HWND window, HBITMAP skin, const Scale& scale) {
  if (window == nullptr || SkinScrollBarOf(window, true) != nullptr) return false;
  auto frame = std::make_unique<CSkinScrollWnd>();
  if (!frame->Wrap(window, skin, scale)) return false;
  frame.release();  // the frame deletes itself when its window is destroyed
  return true;
}

bool RescaleSkinScrollBars(HWND window, HBITMAP skin, const Scale& scale, const RECT& rect) {
  CWnd* limit = CWnd::FromHandle(::GetParent(window));
  if (limit == nullptr) return false;
  auto* frame = dynamic_cast<CSkinScrollWnd*>(CWnd::FromHandle(::GetParent(limit->m_hWnd)));
  if (frame == nullptr || frame->wrapped != window) return false;
  for (CSkinScrollBar* bar : {&frame->horizontal, &frame->vertical}) {
    bar->SetScale(scale);
    bar->SetBarSkin(skin);
  }
  frame->barThickness = frame->vertical.Cell();
  frame->limit.skin = skin;
  frame->MoveWindow(rect);
  const RECT client = frame->GetClientRect();
  frame->limit.MoveWindow(client);
  // The window works out its non-client room for the new bars again.
  ::SetWindowPos(window, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  frame->Invalidate();
  return true;
}

CSkinScrollBar* SkinScrollBarOf(HWND window, bool vertical) {
  CWnd* limit = CWnd::FromHandle(::GetParent(window));
  if (limit == nullptr) return nullptr;
  auto* frame = dynamic_cast<CSkinScrollWnd*>(CWnd::FromHandle(::GetParent(limit->m_hWnd)));
  if (frame == nullptr || frame->wrapped != window) return nullptr;
  return vertical ? &frame->vertical : &frame->horizontal;
}
