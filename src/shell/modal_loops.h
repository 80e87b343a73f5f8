#pragma once

#include <windows.h>

// Asks every modal loop this thread runs besides the main window's to end, so that the
// program can: the program's own dialogs through their own way out and EndDialog, the
// system's dialogs (file dialogs, the folder browser, their message boxes) through their
// cancel command (innermost first: one under a modal window of its own waits for a later
// call), an open menu, and a window being moved or sized. Each dialog is asked once.
// Returns how many dialogs are still open; they go as their loops return, so a caller that
// must outlive them calls again from a later message.
int EndModalLoops(HWND mainWindow);
