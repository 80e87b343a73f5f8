#pragma once

#include <string>

// The file name of the program that owns the foreground window ("Unknow" when it cannot be
// found). It is read in a way that also works from the 32-bit build on a 64-bit program.
std::wstring ForegroundProgramName();
