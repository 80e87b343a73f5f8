#pragma once

#include <windows.h>

// The macro page's message filter (a WH_GETMESSAGE hook of the page's thread). Enter, Esc,
// Space and F1 must not reach the page's buttons or the dialog manager (Esc would hide the
// main window, Space would press the focused button); edits still get them, except Esc in the
// page's own two edits, which is posted to the page as kMessageCancelTyping instead. While the
// page captures a key every keystroke meant for the page is dropped.

// Posted to the page through PostOwnMessage; wParam is the edit's control id.
inline constexpr UINT kMessageCancelTyping = WM_APP + 1;

// One page at a time: a second install moves the filter to the newer page.
void InstallMacroKeyFilter(HWND page, UINT repeatEditId, UINT valueEditId);
// Removes the filter when it serves `page`.
void RemoveMacroKeyFilter(HWND page);
// The page's capture mode, as its editor state says; ignored for a page the filter does not serve.
void SetMacroKeyFilterCapture(HWND page, bool capturing);
