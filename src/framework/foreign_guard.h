#pragma once

#include <windows.h>

// Another program can send or post a control of ours any request (new text, rows,
// selection, check) and tell a window that one of its controls was used. The system gives
// no sender, but it says whether a message comes from another thread; this program's
// controls are changed and used only from the thread that owns them, so such a request is
// dropped, and a posted one never leaves the queue. Every system control a guarded thread
// creates is guarded from its first message, whether the framework knows it or not.

// Tells whether a window has a menu of its own, whose commands (lParam 0) anybody may post.
using MenuWindowTest = bool (*)(HWND window);

// Installs the guard on the calling thread (once; later calls do nothing).
void GuardThisThread(MenuWindowTest takesMenuCommands);

// True when the message is a change, a use report or a WM_PAINT that did not come from this
// thread. For a message the window procedure is handling now.
bool IsForeignControlRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool takesMenuCommands);
