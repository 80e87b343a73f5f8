#include "dialogs/language_list.h"

CMenuEx* OpenLanguageList(CWnd* page, const RECT& buttonOnScreen) {
  (void)page;
  (void)buttonOnScreen;
  return nullptr;
}

bool SwitchLanguage(int index) {
  (void)index;
  return false;
}
