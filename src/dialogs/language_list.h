#pragma once

#include "controls/popup.h"

// Opens the language list (12 rows with flags) under the language button; the list posts
// 0x401 to the page (lParam = the chosen language 1 to 12, or 0 when it closed). Returns the
// popup, which deletes itself when it closes; null when it could not be opened.
CMenuEx* OpenLanguageList(CWnd* page, const RECT& buttonOnScreen);

// Makes a language current: its texts loaded, the index stored. False when its file could
// not be loaded (the texts then stay as they were).
bool SwitchLanguage(int index);
