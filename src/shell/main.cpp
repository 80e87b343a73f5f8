#include <windows.h>

#include "framework/app.h"

#include "shell/config_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RestrictLibrarySearch();
  CTavixZ91KbConfigApp app;
  return app.Run();
}
