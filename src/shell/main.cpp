#include <windows.h>

#include "shell/config_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  CTavixZ91KbConfigApp app;
  return app.Run();
}
