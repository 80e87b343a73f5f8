// A known picture on the screen for the capture tests: a backdrop of coloured 16-pixel
// blocks over the whole screen, and a dialog-like window with a group box holding a
// button. Writes the screen rectangles of the window, the group box and the button to the
// file given, and ends when a file named "stop" appears beside it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring gStopFile;

COLORREF BlockColour(int x, int y) {
  static const COLORREF kColours[] = {RGB(200, 30, 30),  RGB(30, 160, 40),  RGB(40, 60, 210),  RGB(230, 200, 40),
                                      RGB(20, 20, 20),   RGB(240, 240, 240), RGB(150, 60, 180), RGB(30, 180, 190),
                                      RGB(250, 130, 20), RGB(100, 100, 100), RGB(120, 70, 20),  RGB(255, 150, 200)};
  return kColours[(x / 16 + 5 * (y / 16)) % 12];
}

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    for (int y = paint.rcPaint.top / 16 * 16; y < paint.rcPaint.bottom; y += 16) {
      for (int x = paint.rcPaint.left / 16 * 16; x < paint.rcPaint.right; x += 16) {
        HBRUSH brush = CreateSolidBrush(BlockColour(x, y));
        RECT block{x, y, x + 16, y + 16};
        FillRect(dc, &block, brush);
        DeleteObject(brush);
      }
    }
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_TIMER) {
    if (GetFileAttributesW(gStopFile.c_str()) != INVALID_FILE_ATTRIBUTES) PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandTail, int) {
  const std::wstring geometryFile = commandTail;
  gStopFile = geometryFile.substr(0, geometryFile.find_last_of(L"\\/") + 1) + L"stop";
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = BackdropProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"CapturePatternBackdrop";
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassW(&windowClass);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HWND backdrop = CreateWindowExW(0, windowClass.lpszClassName, L"CapturePattern", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                  height, nullptr, nullptr, instance, nullptr);
  // A dialog-like window: the group box is created before the button, so it comes first.
  HWND dialog = CreateWindowExW(0, L"#32770", L"CapturePattern Dialog", WS_POPUP | WS_BORDER | WS_VISIBLE, 700, 100,
                                400, 300, nullptr, nullptr, instance, nullptr);
  HWND group = CreateWindowExW(0, L"BUTTON", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 20, 20, 300, 220, dialog,
                               nullptr, instance, nullptr);
  HWND button = CreateWindowExW(0, L"BUTTON", L"Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 60, 60, 120, 50,
                                dialog, nullptr, instance, nullptr);
  SetTimer(backdrop, 1, 100, nullptr);
  UpdateWindow(backdrop);
  UpdateWindow(dialog);
  for (int i = 0; i < 20; ++i) {  // let everything paint before anyone looks
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(25);
  }
  RECT rects[3];
  GetWindowRect(dialog, &rects[0]);
  GetWindowRect(group, &rects[1]);
  GetWindowRect(button, &rects[2]);
  const std::wstring temporary = geometryFile + L".part";
  if (FILE* file = _wfopen(temporary.c_str(), L"wb")) {
    const char* names[] = {"window", "group", "button"};
    for (int i = 0; i < 3; ++i) {
      std::fprintf(file, "%s %ld %ld %ld %ld\n", names[i], rects[i].left, rects[i].top, rects[i].right,
                   rects[i].bottom);
    }
    std::fclose(file);
    MoveFileExW(temporary.c_str(), geometryFile.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
