#include "dialogs/dlg_macro_set.h"

#include "layout/key_setting_layout.h"
#include "macros/macro_store.h"

namespace {
constexpr DWORD kFunctionListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE |
                                     LBS_HASSTRINGS;
}  // namespace

CDlgMacroSet::CDlgMacroSet(CWnd* parent, KeySettingResult& result, MacroStore* store)
    : CEditorPage(IDD_KEY_EDITOR_MACRO, parent, result, kMacroEditorSkins, L"TavixZ91KbMacrosetDlg"),
      store_(store) {}

void CDlgMacroSet::CreateControls() {
  list_.SetScale(GetScale());
  list_.SetRowHeight(16);
  list_.SetBackgroundColour(RGB(15, 15, 15));
  list_.SetTextColours(RGB(83, 92, 107), RGB(150, 150, 150), RGB(37, 37, 37));
  list_.Create(kFunctionListStyle, GetScale().ToRECT(kEditorFunctionList), this, kMacroListId);
  Refill();
}

void CDlgMacroSet::Refill() {
  list_.SetRedraw(false);
  list_.ResetContent();
  if (store_ != nullptr) {
    for (const MacroListEntry& macro : store_->Enumerate()) list_.Add(0, WideText(macro.name).c_str(), macro.id);
  }
  // Add selected the last row; OK without a choice must not assign it.
  list_.SetCurSel(-1);
  list_.SetTopIndex(0);
  list_.SetRedraw(true);
}

void CDlgMacroSet::Fill(KeySettingResult& result) {
  const int row = list_.GetCurSel();
  if (row < 0) {
    FillMacroResult(result, std::nullopt);
    return;
  }
  FillMacroResult(result, static_cast<uint32_t>(list_.GetItemData(row)));
}

LRESULT CDlgMacroSet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMessageRefillMacros) {
    Refill();
    return 0;
  }
  if (message == kMessageListSelectionChanged) return 0;  // the choice is read at OK
  return CEditorPage::WindowProc(message, wParam, lParam);
}
