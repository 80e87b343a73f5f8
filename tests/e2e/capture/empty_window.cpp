// The yardstick of the start-up benchmark: an empty Win32 program that shows one window
// and ends after two seconds.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HWND window = CreateWindowExW(0, L"STATIC", L"EmptyWindow", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                instance, nullptr);
  SetTimer(window, 1, 2000, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER) break;
    DispatchMessageW(&msg);
  }
  return 0;
}
