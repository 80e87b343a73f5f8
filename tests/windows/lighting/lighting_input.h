#pragma once

// Real input for the lighting tests: mouse and keys through SendInput, as a user's would
// arrive, at points given in a window's client pixels.
#include <windows.h>

namespace lighting_test {

POINT ScreenPoint(HWND window, POINT client);
void MoveMouseTo(POINT screen);
void LeftButton(bool down);
void ClickAt(HWND window, POINT client);
// Presses at `from`, moves in a few steps to `to` and releases there.
void DragBetween(HWND window, POINT from, POINT to);
void TypeKeys(const char* keys);

}  // namespace lighting_test
