// What the macro tests read inside the Wine session that the shell probe does not:
//   macro_probe slots         "S COMPLETE HEX" for every macro slot of the simulated keyboard
//   macro_probe text X Y      the text of the window at a screen point (edits answer with
//                             what they hold, not with their creation text)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "kvdrvx/kvdrvx_control.h"

namespace {

int Slots() {
  HANDLE device = CreateFileW(L"\\\\.\\kvdrvx", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return 1;
  auto state = std::make_unique<KvState>();
  DWORD returned = 0;
  const bool ok = DeviceIoControl(device, KVDRVX_GET_STATE, nullptr, 0, state.get(), sizeof(KvState), &returned,
                                  nullptr) != FALSE;
  CloseHandle(device);
  if (!ok) return 1;
  for (int s = 0; s < KV_SLOTS; ++s) {
    std::printf("%d %u ", s, state->slotComplete[s]);
    for (int i = 0; i < 512; ++i) std::printf("%02x", state->slots[s][i]);
    std::printf("\n");
  }
  return 0;
}

int Text(int x, int y) {
  HWND window = WindowFromPoint(POINT{x, y});
  if (window == nullptr) return 1;
  wchar_t text[256] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 3000, &ignored);
  std::printf("[%ls]\n", text);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"slots") return Slots();
  if (command == L"text" && argc > 3) return Text(std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10));
  std::fprintf(stderr, "usage: macro_probe slots | text X Y\n");
  return 2;
}
