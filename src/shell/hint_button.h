#pragma once

#include <windows.h>

class CWnd;

// The button a hint message (0x708, 0x70A) names: its wParam is the button's window. Only a
// window of `root`'s tree that the program made counts; anything else, another program's
// values among them, gives null. The value is looked up, never followed.
CWnd* FindHintButton(HWND root, WPARAM window);
