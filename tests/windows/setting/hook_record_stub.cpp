// A hook library that records its calls, so that tests can see when key capture is on.
#include <windows.h>

#include <cstdio>
#include <string>

#define STUB extern "C" __declspec(dllexport)

static std::string g_log;
static int g_hooked = 0;
static void Record(const char* text) { g_log += text; g_log += ';'; }

STUB int InstallHook(int, int) {
  g_hooked = 1;
  Record("install");
  return 1;
}
STUB int RemoveHook() {
  g_hooked = 0;
  Record("remove");
  return 1;
}
STUB int SetHookStatus(int on, int) {
  Record(on ? "on" : "off");
  return 1;
}
STUB int SetFilterKey(int) {
  Record("filter");
  return 1;
}
STUB int SetParentWindow(int window) {
  char text[40];
  std::snprintf(text, sizeof text, "parent %x", static_cast<unsigned>(window));
  Record(text);
  return 1;
}
STUB int IsHooked() { return g_hooked; }
STUB int SetHookMove(int) { return 0; }
STUB int SetDebug(int) { return 0; }
// The calls since the last look, then forgotten.
STUB const char* TakeStubLog() {
  static std::string taken;
  taken = g_log;
  g_log.clear();
  return taken.c_str();
}
