#pragma once

#include <string>

#include <windows.h>

// The file name of the program that owns a window, the foreground window by default
// ("Unknow" when it cannot be found). It is read in a way that also works from the 32-bit
// build on a 64-bit program.
std::wstring ForegroundProgramName(HWND window = ::GetForegroundWindow());
