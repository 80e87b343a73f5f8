// Drives InputTap.dll through the program's binding while real key input arrives from
// outside (input_tap_xdotool.sh). Steps are handed over through files in the working
// folder: the probe writes "<dir>/phase-N" when ready, the script writes "<dir>/sent-N"
// after typing. Exit code 0 when every check held.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device/hook_library.h"

namespace {

struct KeyEvent {
  WPARAM virtualKey;
  LPARAM flags;
};
std::vector<KeyEvent> g_events;
int g_keyDowns = 0;  // what the window itself received: proof that the keys arrived

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == HookLibrary::kKeyEventMessage) {
    g_events.push_back({wParam, lParam});
    return 0;
  }
  if (message == WM_KEYDOWN) ++g_keyDowns;
  return DefWindowProcW(window, message, wParam, lParam);
}

void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void Touch(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

bool WaitForFile(const std::wstring& path, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > timeoutMs) return false;
    Pump(50);
  }
  return true;
}

int failures = 0;
void Check(bool condition, const char* what) {
  std::printf("%s: %s\n", condition ? "ok" : "FAILED", what);
  if (!condition) ++failures;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring dir = argc > 1 ? argv[1] : L".";
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ProbeProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"InputTapProbe";
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(0, L"InputTapProbe", L"InputTapProbe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                      100, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
  SetForegroundWindow(window);

  HookLibrary hooks;
  Check(hooks.Bind(), "InputTap.dll bound with all entries");
  hooks.InstallHook();
  Check(hooks.IsHooked(), "IsHooked reports the hook");
  hooks.SetParentWindow(window);
  hooks.SetFilterKey();
  hooks.SetHookStatus(false);
  Pump(300);

  // Status off: a key typed now must not be posted.
  Touch(dir + L"\\phase-1");
  Check(WaitForFile(dir + L"\\sent-1", 30000), "keys typed with the status off");
  Pump(1500);
  Check(g_keyDowns > 0, "the typed key reached the window");
  Check(g_events.empty(), "nothing posted while the status is off");

  // Status on: Ctrl, then C.
  hooks.SetHookStatus(true);
  g_events.clear();
  Touch(dir + L"\\phase-2");
  Check(WaitForFile(dir + L"\\sent-2", 30000), "keys typed with the status on");
  const DWORD start = GetTickCount();
  while (g_events.size() < 4 && GetTickCount() - start < 5000) Pump(50);
  for (const KeyEvent& e : g_events) std::printf("  0x40A vk 0x%02X flags 0x%02X\n", static_cast<unsigned>(e.virtualKey),
                                                 static_cast<unsigned>(e.flags));
  const std::vector<std::pair<WPARAM, bool>> expected = {{0xA2, false}, {0x43, false}, {0x43, true}, {0xA2, true}};
  bool match = g_events.size() == expected.size();
  for (std::size_t i = 0; match && i < expected.size(); ++i) {
    match = g_events[i].virtualKey == expected[i].first && ((g_events[i].flags & 0x80) != 0) == expected[i].second &&
            (g_events[i].flags & 0x10) == 0;
  }
  Check(match, "Ctrl then C: 0xA2, 0x43 pressed, then released with 0x80");

  hooks.StopCapture(true);
  Check(!hooks.IsHooked(), "RemoveHook removes the hook");
  DestroyWindow(window);
  return failures == 0 ? 0 : 1;
}
