#pragma once

#include "controls/popup.h"

// wParam of 0x401 that asks the keyboard page for a language switch without the list open.
inline constexpr WPARAM kLanguageChoiceWithoutList = 0x110;

// The language list: the 12 rows of the language table, each with its picture.
class CMenuExA : public CMenuEx {
 public:
  ~CMenuExA() override;

 protected:
  void FillItems() override;
};

// Opens the language list beside the language button (its left edge minus 4, 287 pixels
// above its bottom), after closing one that is still open. The list sends 0x401 to the page
// (lParam = the chosen language 1 to 12, or 0 when it closed). Returns the popup, which
// deletes itself when it closes; null when it could not be opened.
CMenuEx* OpenLanguageList(CWnd* page, const RECT& buttonOnScreen);

// The list that is open now, or null: a list that closed itself (it loses activation when
// the user clicks elsewhere) is forgotten here at once, so nobody posts to a freed popup.
CMenuEx* OpenLanguageListNow();

// The keyboard page's rule for 0x401: a language choice counts while the list is open (the
// list sends it from its click) or when wParam is 0x110, for a language 1 to 12; lParam 0
// only says the list closed.
bool IsLanguageChoice(WPARAM wParam, LPARAM lParam);

// Asks the open list, if any, to close.
void CloseLanguageList();

// The flag picture of a language (a bitmap resource of the program; the caller deletes it),
// null outside 1 to 12.
HBITMAP LoadLanguageFlag(int index, const Scale& scale = Scale());

// Makes a language current: its texts loaded, the index made current and stored (also when
// the file did not load; the texts then stay as they were), and the list closed. False when
// its file could not be loaded. The keyboard page shows the flag first and re-captions after.
bool SwitchLanguage(int index);
