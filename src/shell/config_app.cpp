#include "shell/config_app.h"

#include <windows.h>
#include <commctrl.h>

#include "device/hook_library.h"
#include "dialogs/msg_box.h"
#include "macros/macro_store.h"
#include "model/profile_store.h"
#include "model/win32_registry.h"
#include "session/app_state.h"
#include "shell/main_dlg.h"

bool CTavixZ91KbConfigApp::InitInstance() {
  // One instance: a second start shows the running one's window and ends, before it
  // prepares anything of its own.
  if (HWND running = ::FindWindowW(nullptr, kMainWindowTitle)) {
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
