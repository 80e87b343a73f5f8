#pragma once

#include <cstdint>
#include <string>

#include "framework/wnd.h"

// Runs the key setting dialog for one key position. True when it ended with OK; code and
// text are then the key's new function and its text (a path, a web address, a macro id).
bool RunKeySettingDialog(CWnd* parent, int keyPosition, uint32_t& code, std::u16string& text);
