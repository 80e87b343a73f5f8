#include "framework/focus_ring.h"

#include <algorithm>

#include "framework/gdi.h"

namespace {

bool g_shown = false;

bool MovesFocus(WPARAM key) {
  switch (key) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK WatchQueuedInput(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && lParam != 0) {
    const auto* queued = reinterpret_cast<const MSG*>(lParam);
    if ((queued->message == WM_KEYDOWN || queued->message == WM_SYSKEYDOWN) && MovesFocus(queued->wParam)) {
      ShowFocusRings(true);
    } else if (queued->message == WM_LBUTTONDOWN || queued->message == WM_RBUTTONDOWN ||
               queued->message == WM_NCLBUTTONDOWN) {
      ShowFocusRings(false);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

constexpr COLORREF kRingLight = RGB(255, 255, 255);
constexpr COLORREF kRingDark = RGB(0, 0, 0);

}  // namespace

bool FocusRingsShown() { return g_shown; }

void ShowFocusRings(bool shown) {
  if (g_shown == shown) return;
  g_shown = shown;
  if (HWND focused = ::GetFocus()) ::InvalidateRect(focused, nullptr, FALSE);
}

void WatchKeyboardUse() {
  thread_local HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &WatchQueuedInput, nullptr, ::GetCurrentThreadId());
  (void)hook;
}

void DrawFocusRing(HDC dc, HRGN outline, const Scale& scale) {
  if (outline == nullptr) return;
  const int line = std::max(1, scale(1));
  const int band = std::max(2, scale(2));
  CBrush dark(::CreateSolidBrush(kRingDark));
  CBrush light(::CreateSolidBrush(kRingLight));
  // Each frame is drawn inward from the outline: the widest dark one first, the light band
  // over it, and the outer dark line last.
  ::FrameRgn(dc, outline, dark, line + band + line, line + band + line);
  ::FrameRgn(dc, outline, light, line + band, line + band);
  ::FrameRgn(dc, outline, dark, line, line);
}

void DrawFocusRing(HDC dc, const RECT& rect, const Scale& scale) {
  CRgn outline(::CreateRectRgnIndirect(&rect));
  DrawFocusRing(dc, outline, scale);
}
