#pragma once

#include <windows.h>

// Private messages that ask a window of this process for a change. Post them through
// PostOwnMessage; a window that declares the message its own (CWnd::IsOwnMessage) receives
// it only when it matches one posted here, so the same message from another process, or a
// second copy of ours, changes nothing. Any thread may post.
bool PostOwnMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The same for a message sent from the window's own thread (a control telling its owner).
LRESULT SendOwnMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Takes the record of a received message: true when this process posted it.
bool TakeOwnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window is gone: what was posted to it will never be received.
void ForgetOwnMessages(HWND window);
