#include <windows.h>

#include "capture/capture_program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandTail, int) {
  CClipcamApp app(commandTail);
  return app.Run();
}
