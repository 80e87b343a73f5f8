#pragma once

#include <cstdint>
#include <string_view>

// Which messages ask a control for a change, and which tell a window that one of its controls
// was used. Another program can send or post any of them; the framework takes them only from
// this process's own thread (see foreign_guard.h). Queries stay open to everybody: screen
// readers read lists and edits through them.

enum class ControlFamily { None, Edit, ListBox, ComboBox, Button, Static, ScrollBar };

// The family of a system control class ("Edit", "ListBox"...; case does not matter, and a
// versioned name such as "6.0.0.0!Edit" counts as its base name). None for anything else.
ControlFamily ControlFamilyOfClass(std::u16string_view className);

// True when the message changes what a control of that family holds or shows: its text,
// rows, selection, check, position, picture, font or drawing.
bool ChangesControl(ControlFamily family, unsigned message);

// True when the message changes a control of some family: a quick test before the family
// is looked up.
bool MayChangeAControl(unsigned message);

// True when the message reports a control's use to its owner: a command (from a control,
// from the dialog manager's Enter and Esc, or naming a control's id without its handle), a
// notification, a scroll from a scroll bar control. For a window with a menu of its own, a
// command without a control other than OK is the menu's, not a report.
bool ReportsControlUse(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, bool takesMenuCommands);

// The dialog manager's own posted copy of Esc: IDCANCEL, posted to the dialog. It only
// cancels, so a posted one is taken from the queue whoever posted it.
bool IsDialogCancel(unsigned message, std::uintptr_t wParam);
