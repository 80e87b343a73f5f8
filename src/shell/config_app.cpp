#include "shell/config_app.h"

#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string_view>

#include "device/hook_library.h"
#include "dialogs/msg_box.h"
#include "macros/macro_store.h"
#include "model/profile_store.h"
#include "model/win32_registry.h"
#include "session/app_state.h"
#include "shell/main_dlg.h"

namespace {

constexpr wchar_t kProgramFileName[] = L"TavixZ38Config.exe";

struct InstanceSearch {
  std::wstring expectedImage;
  DWORD ownProcess;
  HWND found;
};

bool HasMainWindowTitle(HWND window) {
  // One character more than the title: a longer title is read far enough to differ.
  wchar_t title[std::size(kMainWindowTitle) + 1] = {};
  ::GetWindowTextW(window, title, static_cast<int>(std::size(title)));
  return std::wstring_view(title) == kMainWindowTitle;
}

BOOL CALLBACK MatchRunningInstance(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<InstanceSearch*>(context);
  if (!HasMainWindowTitle(window)) return TRUE;
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == 0 || process == search->ownProcess) return TRUE;
  HANDLE opened = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (opened == nullptr) return TRUE;
  const std::wstring image = ProcessImagePath(opened);
  ::CloseHandle(opened);
  // The file system's own rule for names: ordinal, case ignored.
  if (image.empty() || ::CompareStringOrdinal(image.c_str(), -1, search->expectedImage.c_str(), -1, TRUE) != CSTR_EQUAL)
    return TRUE;
  search->found = window;
  return FALSE;
}

// The folder of this program as the system reports process images, so that it compares
// with other processes' images; the module path where that fails.
std::wstring OwnProgramFolder() {
  const std::wstring image = ProcessImagePath(::GetCurrentProcess());
  const size_t slash = image.find_last_of(L"\\/");
  return slash == std::wstring::npos ? ProgramFolder() : image.substr(0, slash + 1);
}

}  // namespace

std::wstring ProcessImagePath(HANDLE process) {
  for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 4) {
    std::wstring path(capacity, L'\0');
    DWORD length = capacity;
    if (::QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
      path.resize(length);
      return path;
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
  }
  return {};
}

HWND FindRunningInstance(const std::wstring& programFolder) {
  InstanceSearch search{programFolder + kProgramFileName, ::GetCurrentProcessId(), nullptr};
  ::EnumWindows(MatchRunningInstance, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool CTavixZ91KbConfigApp::InitInstance() {
  // One instance: a second start shows the running one's window and ends, before it
  // prepares anything of its own. Any program can show a window of that title; only the
  // window of this program's own file is one to hand over to.
  if (HWND running = FindRunningInstance(OwnProgramFolder())) {
    ::PostMessageW(running, kMessageTrayIcon, 0, WM_LBUTTONDBLCLK);
    return false;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, 0xFF};
  ::InitCommonControlsEx(&controls);

  AppState& state = TheAppState();
  const std::wstring folder = ProgramFolder();
  state.programFolder.assign(folder.begin(), folder.end());

  if (!TheHookLibrary().Bind()) {
    StartGdiplus();
    ShowMessageBox(HookLibrary::kLoadFailedText);
    return false;
  }

  Win32Registry registry(HKEY_LOCAL_MACHINE);
  ProfileStore profiles(registry, std::filesystem::path(folder), state.factoryKeyMap);
  MacroStore macros(registry);
  state.profileStore = &profiles;
  state.macroStore = &macros;
  {
    CTavixZ91KbConfigDlg mainWindow;
    mainWindow.DoModal();
  }
  state.profileStore = nullptr;
  state.macroStore = nullptr;
  return false;
}
