// A hook library with entries missing, to check the binding. HOOK_STUB_NO_REMOVE drops a
// required entry; otherwise only optional ones are missing.
#include <windows.h>

#define STUB extern "C" __declspec(dllexport)

static int g_calls = 0;
STUB int InstallHook(int, int) { return ++g_calls; }
#ifndef HOOK_STUB_NO_REMOVE
STUB int RemoveHook() { return ++g_calls; }
#endif
STUB int SetHookStatus(int, int) { return ++g_calls; }
STUB int SetParentWindow(int) { return ++g_calls; }
STUB int StubCalls() { return g_calls; }
