#include <windows.h>

#include "framework/app.h"

#include "capture/capture_program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandTail, int) {
  RestrictLibrarySearch();
  CClipcamApp app(commandTail);
  return app.Run();
}
