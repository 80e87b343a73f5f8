// What the macro tests read inside the Wine session that the shell probe does not:
//   macro_probe slots         "S COMPLETE HEX" for every macro slot of the simulated keyboard
//   macro_probe text X Y      the text of the window at a screen point (edits answer with
//                             what they hold, not with their creation text)
//   macro_probe late X Y C    posts a keystroke C (down, character, up) to the window at a
//                             screen point, as the system delivers one; prints the window's handle.
//                             C 0xNN: the key with that virtual-key code, without a character
//   macro_probe handle-text H the text of window H, shown or hidden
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

int PrintText(HWND window) {
  wchar_t text[256] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 3000, &ignored);
  std::printf("[%ls]\n", text);
  return 0;
}

int Text(int x, int y) {
  HWND window = WindowFromPoint(POINT{x, y});
  return window != nullptr ? PrintText(window) : 1;
}

// C is a character, or a virtual-key code written 0xNN (a key without a character).
int Late(int x, int y, const wchar_t* key) {
  HWND window = WindowFromPoint(POINT{x, y});
  if (window == nullptr) return 1;
  const bool code = std::wcsncmp(key, L"0x", 2) == 0;
  const wchar_t c = code ? 0 : key[0];
  const UINT vk = code ? static_cast<UINT>(std::wcstoul(key, nullptr, 16)) : LOBYTE(VkKeyScanW(c));
  const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  PostMessageW(window, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
  if (!code) PostMessageW(window, WM_CHAR, c, static_cast<LPARAM>(1 | (scan << 16)));
  PostMessageW(window, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (1u << 30) | (1u << 31)));
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  return 0;
}

int HandleText(const wchar_t* handle) {
  HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(handle, nullptr, 10)));
  return IsWindow(window) ? PrintText(window) : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"slots") return Slots();
  if (command == L"text" && argc > 3) return Text(std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10));
  if (command == L"late" && argc > 4)
    return Late(std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10), argv[4]);
  if (command == L"handle-text" && argc > 2) return HandleText(argv[2]);
  std::fprintf(stderr, "usage: macro_probe slots | text X Y | late X Y C | handle-text H\n");
  return 2;
}
