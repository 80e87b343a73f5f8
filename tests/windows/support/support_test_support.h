#pragma once

// Shared by the support page and language list tests: a host that stands in for the
// keyboard page, a scratch program folder, and acting on modal windows from their loop.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "window_test_support.h"

namespace support_test {

// Records what the support page and the language list send to the keyboard page.
test::HostWindow& PageHost();
// Dispatches what is queued and forgets what the host has recorded so far.
void ResetPageHost();

// A program folder with the product's skins and the English and German language files
// (others left out, to stand for a missing file). Made once per test program; it becomes
// the program folder of the process state.
const std::filesystem::path& ProgramFolder();
std::filesystem::path SettingsFile();

// Runs an action once a visible top-level window with this title exists (from inside the
// modal loop that shows it).
void WhenWindowOpens(const wchar_t* title, std::function<void(HWND)> action);

// The text of the open message box, then presses one of its buttons.
std::wstring AnswerMessageBox(HWND box, int buttonId);

}  // namespace support_test
