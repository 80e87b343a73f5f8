#include <windows.h>

#include <filesystem>
#include <memory>

#include "i18n/language.h"
#include "model/key_codes.h"
#include "model/profile_store.h"
#include "model/win32_registry.h"
#include "shell/app_state.h"

namespace {

constexpr UINT kMessageExit = 0x700;
constexpr wchar_t kMainWindowTitle[] = L"Tavix Z38 Keybord Driver Program";
constexpr wchar_t kMainWindowClass[] = L"TavixZ38ConfigMain";

// The folder of the running program; every file beside the program is named from it.
std::filesystem::path ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path();
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMessageExit:
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  AppState& state = TheAppState();
  state.factoryKeyMap = BuildFactoryKeyMap();
  Win32Registry registry(HKEY_LOCAL_MACHINE);
  const std::filesystem::path programFolder = ProgramFolder();
  ProfileStore store(registry, programFolder, state.factoryKeyMap);
  LoadStartupData(state, store);
  LoadStartupLanguage(programFolder.u16string() + u"\\");

  // Messages from processes of lower integrity (another instance, the installer) may exit us.
  ChangeWindowMessageFilter(kMessageExit, MSGFLT_ADD);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kMainWindowClass;
  if (!RegisterClassExW(&windowClass)) return 1;
  HWND window = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                instance, nullptr);
  if (!window) return 1;

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
