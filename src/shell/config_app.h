#pragma once

#include <windows.h>

#include <string>

#include "framework/app.h"

// The application object of the configuration program: hands over to a running instance,
// binds the hook library and runs the main window until it ends.
class CTavixZ91KbConfigApp : public CWinApp {
 public:
  // The program starts hidden: GDI+ starts once the notification icon is up (or for a
  // message box before that).
  CTavixZ91KbConfigApp() : CWinApp(GdiplusStart::OnRequest) {}
  bool InitInstance() override;
};

// The full path of a process's program file, as the system reports it; empty when the
// process cannot be asked.
std::wstring ProcessImagePath(HANDLE process);

// The main window of the configuration program running from `programFolder` (a full path
// with its trailing backslash): a top-level window with the main-window title whose process
// runs TavixZ38Config.exe of that folder (any case). Windows of that title from any other
// program are passed over, wherever they stand among the windows. Nothing when there is none.
HWND FindRunningInstance(const std::wstring& programFolder);
