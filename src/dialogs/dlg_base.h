#pragma once

#include "controls/list_box_ex.h"
#include "dialogs/editor_page.h"

inline constexpr UINT IDD_KEY_EDITOR_BASE = 140;
inline constexpr UINT kBaseListId = 10002;

// The basic editor: a list of ready-made functions (shortcuts, mouse buttons, media keys,
// screen captures) on skinned scroll bars; the dialog reads the code of the selected row.
class CDlgBase : public CEditorPage {
 public:
  CDlgBase(CWnd* parent, KeySettingResult& result);

  // The selected row, -1 when none.
  int SelectedRow() const { return list_.m_hWnd != nullptr ? list_.GetCurSel() : -1; }
  // The code stored for the selected row (0 without a selection).
  uint32_t SelectedCode() const { return BasicFunctionCode(SelectedRow(), result_.keyIndex); }
  CListBoxEx& List() { return list_; }

 protected:
  void CreateControls() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CBitmap scrollSkin_;  // outlives the list's scroll frame
  CListBoxEx list_;
};
