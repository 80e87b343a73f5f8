// The paint figure's program (run by clipcam_start_bench.sh; it prints, it does not pass
// or fail): the capture overlay of the region kind is dragged step by step with the
// messages the mouse sends, and each step's paint is timed against the paint of a plain
// screen-sized window that copies one picture of the screen, timed the same way.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "capture/win_capture.h"
#include "framework/app.h"
#include "framework/gdi.h"

namespace {

constexpr int kWarmUpSteps = 5;
constexpr int kSteps = 60;

CWinCapture* g_overlay = nullptr;
std::vector<double> g_paintMs;
HDC g_picture = nullptr;  // the yardstick's screen-sized picture

double NowMs() {
  LARGE_INTEGER count{};
  LARGE_INTEGER frequency{};
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One whole repaint of a window, erase included, as the system asks for it.
double TimedRepaint(HWND window) {
  const double start = NowMs();
  ::UpdateWindow(window);
  ::GdiFlush();
  return NowMs() - start;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void CALLBACK DragOverlay(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  const HWND overlay = g_overlay->m_hWnd;
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  ::SendMessageW(overlay, WM_MOUSEMOVE, 0, At(width / 4, height / 4));
  ::SendMessageW(overlay, WM_LBUTTONDOWN, MK_LBUTTON, At(width / 4, height / 4));
  ::UpdateWindow(overlay);
  for (int step = 0; step < kWarmUpSteps + kSteps; ++step) {
    const int x = width / 4 + (step * 7) % (width / 2);
    const int y = height / 4 + (step * 5) % (height / 2);
    ::SendMessageW(overlay, WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
    const double ms = TimedRepaint(overlay);
    if (step >= kWarmUpSteps) g_paintMs.push_back(ms);
  }
  ::SendMessageW(overlay, WM_KEYDOWN, VK_ESCAPE, 0);
}

LRESULT CALLBACK YardstickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    ::GetClientRect(window, &client);
    ::BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, client.right, client.bottom, g_picture, 0, 0, SRCCOPY);
    return 1;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    ::BeginPaint(window, &paint);
    ::EndPaint(window, &paint);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// The same number of repaints of a topmost screen-sized window that copies the picture.
std::vector<double> TimeYardstick() {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &YardstickProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"PaintYardstick";
  ::RegisterClassW(&windowClass);
  HWND window = ::CreateWindowExW(WS_EX_TOPMOST, L"PaintYardstick", L"PaintYardstick", WS_POPUP | WS_VISIBLE, 0, 0,
                                  width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
  std::vector<double> times;
  if (window == nullptr) return times;
  ::UpdateWindow(window);
  for (int step = 0; step < kWarmUpSteps + kSteps; ++step) {
    ::InvalidateRect(window, nullptr, TRUE);
    const double ms = TimedRepaint(window);
    if (step >= kWarmUpSteps) times.push_back(ms);
  }
  ::DestroyWindow(window);
  return times;
}

}  // namespace

int wmain() {
  CGdiplusSession gdiplus;
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  CClientDC screen(nullptr);
  CMemoryDC memory(screen);
  CBitmap picture(::CreateCompatibleBitmap(screen, width, height));
  if (memory.m_hDC == nullptr || !picture) return 1;
  CSelectObject select(memory, picture);
  ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  g_picture = memory;

  // The yardstick before and after the overlay, so that a change of load weighs on both.
  std::vector<double> copyMs = TimeYardstick();
  CWinCapture overlay(CaptureKind::Region);
  g_overlay = &overlay;
  ::SetTimer(nullptr, 0, 300, &DragOverlay);
  overlay.DoModal();
  const std::vector<double> after = TimeYardstick();
  copyMs.insert(copyMs.end(), after.begin(), after.end());

  const double paint = Median(g_paintMs);
  const double copy = Median(copyMs);
  if (paint <= 0 || copy <= 0) {
    std::printf("no figures: the overlay or the yardstick did not paint\n");
    return 1;
  }
  std::printf("drag step paint %.2f ms, one copy of the screen %.2f ms (medians), ratio %.2f\n", paint, copy,
              paint / copy);
  return 0;
}
