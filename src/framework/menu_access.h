#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Screen readers and the popup menus the program tracks. The menus are owner-drawn, so the
// system's own object of the menu window knows no item texts: while a menu is tracked, its
// window describes itself (a menu of menu items named by the texts the menu gives, with
// their states; the highlighted item focused), and focus events follow the highlight.

using MenuItemTexts = std::function<std::wstring(UINT id)>;

// Marks the menu tracked on this thread for the life of the object.
class CTrackedMenuScope {
 public:
  CTrackedMenuScope(HMENU menu, MenuItemTexts texts);
  ~CTrackedMenuScope();
  CTrackedMenuScope(const CTrackedMenuScope&) = delete;
  CTrackedMenuScope& operator=(const CTrackedMenuScope&) = delete;

 private:
  HMENU previousMenu_;
  MenuItemTexts previousTexts_;
};

// What the owner window of a tracked menu hears: WM_ENTERIDLE names the menu's window,
// WM_MENUSELECT the highlighted item. The framework hands every window's copy here once a
// menu has been tracked.
void NoteTrackedMenuMessage(UINT message, WPARAM wParam, LPARAM lParam);
