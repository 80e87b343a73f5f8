#include "dialogs/dlg_base.h"

#include "controls/skin_picture.h"
#include "controls/skin_scroll_bar.h"
#include "i18n/text_table.h"
#include "layout/key_setting_layout.h"
#include "layout/resource_ids.h"

namespace {
constexpr DWORD kFunctionListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE |
                                     LBS_HASSTRINGS;
}  // namespace

CDlgBase::CDlgBase(CWnd* parent, KeySettingResult& result)
    : CEditorPage(IDD_KEY_EDITOR_BASE, parent, result, kBaseEditorSkins, L"TavixZ91KbBaseDlg") {}

void CDlgBase::CreateControls() {
  list_.SetScale(GetScale());
  list_.SetRowHeight(kBaseListRowHeight);
  list_.SetBackgroundColour(RGB(15, 15, 15));
  list_.SetTextColours(RGB(83, 92, 107), RGB(150, 150, 150), RGB(37, 37, 37));
  list_.Create(kFunctionListStyle, GetScale().ToRECT(kEditorFunctionList), this, kBaseListId);
  list_.SetNotifyTarget(m_hWnd, true);
  list_.SetRedraw(false);
  for (const BasicFunction& function : kBasicFunctions) list_.Add(0, WideText(GetText(function.text)).c_str(), 0);
  // Add selects every row it adds; no row is chosen until the user chooses one, so that
  // OK without a choice ends like Cancel.
  list_.SetCurSel(-1);
  list_.SetTopIndex(0);
  list_.SetRedraw(true);
  LoadResourcePicture(kScrollBarSkinBitmap, GetScale(), scrollSkin_);
  if (scrollSkin_) AttachSkinScrollBars(list_.m_hWnd, scrollSkin_, GetScale());
}

LRESULT CDlgBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMessageListSelectionChanged) return 0;  // the choice is read at OK
  return CEditorPage::WindowProc(message, wParam, lParam);
}
