#include <windows.h>

// A window with a title of the caller's choice (the configuration program's, in the tests of
// its hand-over to a running instance), hidden like the program's own, in a process of its
// own: it counts the hand-over messages (0x600) it is sent and ends on WM_CLOSE with their
// number as its exit code.
//   look_alike_window TITLE
namespace {

int g_handOvers = 0;

LRESULT CALLBACK LookAlikeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case 0x600:
      ++g_handOvers;
      return 0;
    case WM_DESTROY:
      PostQuitMessage(g_handOvers);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return -1;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = LookAlikeProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"LookAlikeWindow";
  RegisterClassW(&windowClass);
  if (!CreateWindowExW(0, windowClass.lpszClassName, argv[1], WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                       windowClass.hInstance, nullptr))
    return -1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return static_cast<int>(message.wParam);
}
