#include <windows.h>

#include "framework/app.h"

#include "shell/apply_runner.h"
#include "shell/config_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RestrictLibrarySearch();
  CTavixZ91KbConfigApp app;
  const int result = app.Run();
  // A transfer that did not finish still uses the channel and the program's data: end here,
  // before the destructors of statics run under it.
  if (ApplyWorkerLeftRunning()) ::ExitProcess(static_cast<UINT>(result));
  return result;
}
