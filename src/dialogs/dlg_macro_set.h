#pragma once

#include "controls/list_box_ex.h"
#include "dialogs/editor_page.h"

class MacroStore;

inline constexpr UINT IDD_KEY_EDITOR_MACRO = 143;
inline constexpr UINT kMacroListId = 10001;
inline constexpr UINT kMessageRefillMacros = 0x486;

// The macro editor: the stored macros, one row each (name, id); the chosen one goes to the
// key as code 8 with its id in the text.
class CDlgMacroSet : public CEditorPage {
 public:
  // store may be null (no macros to offer).
  CDlgMacroSet(CWnd* parent, KeySettingResult& result, MacroStore* store);

  void Fill(KeySettingResult& result) override;
  // Empties the list and adds one row per stored macro; no row stays selected.
  void Refill();
  CListBoxEx& List() { return list_; }

 protected:
  void CreateControls() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  MacroStore* store_;
  CListBoxEx list_;
};
