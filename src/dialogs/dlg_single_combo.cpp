#include "dialogs/dlg_single_combo.h"

#include "device/hook_library.h"
#include "layout/key_setting_layout.h"
#include "model/key_codes.h"

namespace {
constexpr UINT kFirstModifierId = 1101;
constexpr COLORREF kKeyNameColour = RGB(23, 148, 195);
}  // namespace

CDlgSingleCombo::CDlgSingleCombo(CWnd* parent, KeySettingResult& result)
    : CEditorPage(IDD_KEY_EDITOR_SINGLE_COMBO, parent, result, kComboEditorSkins, L"TavixZ91KbSingleCombDlg") {}

void CDlgSingleCombo::CreateControls() {
  // The layout lists the switches as Ctrl, Alt, Shift, Win: the order of ComboModifier.
  for (int i = 0; i < kComboModifierCount; ++i) {
    const Rect& at = kComboModifierButtons[static_cast<std::size_t>(i)].rect;
    CGDIBitmapBtn& button = modifiers_[static_cast<std::size_t>(i)];
    const RECT r = GetScale().ToRECT(at);
    button.Create(r, this, kFirstModifierId + static_cast<UINT>(i));
    button.SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
    button.m_selectable = 1;
  }
  ShowSwitches();
}

void CDlgSingleCombo::ShowSwitches() {
  for (int i = 0; i < kComboModifierCount; ++i) {
    CGDIBitmapBtn& button = modifiers_[static_cast<std::size_t>(i)];
    if (button.m_hWnd != nullptr) button.SetCheck(capture_.Checked(static_cast<ComboModifier>(i)) ? 1 : 0);
  }
}

void CDlgSingleCombo::Fill(KeySettingResult& result) { result.code = capture_.Code(); }

void CDlgSingleCombo::PaintOver(HDC dc) {
  if (capture_.CapturedKey() == 0) return;
  DrawEditorText(dc, WideText(GetKeyDisplayName(capture_.CapturedKey())), kComboKeyNameText, kKeyNameColour);
}

bool CDlgSingleCombo::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED && HIWORD(wParam) != BN_DOUBLECLICKED) return false;
  for (int i = 0; i < kComboModifierCount; ++i) {
    if (reinterpret_cast<HWND>(lParam) == modifiers_[static_cast<std::size_t>(i)].m_hWnd) {
      capture_.Toggle(static_cast<ComboModifier>(i));
      ShowSwitches();
      return true;
    }
  }
  return false;
}

LRESULT CDlgSingleCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == HookLibrary::kKeyEventMessage) {
    // The report comes before the key reaches the window with the focus: a button there
    // means the key works the dialog.
    wchar_t focusClass[8] = {};
    HWND focus = ::GetFocus();
    const bool buttonFocused = focus != nullptr && ::GetClassNameW(focus, focusClass, 8) > 0 &&
                               ::lstrcmpiW(focusClass, L"Button") == 0;
    switch (capture_.OnHookReport(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam), buttonFocused)) {
      case SingleComboCapture::Change::Modifier:
        ShowSwitches();
        break;
      case SingleComboCapture::Change::Key: {
        const RECT repaint = GetScale().ToRECT(kComboKeyNameRepaint);
        ::InvalidateRect(m_hWnd, &repaint, FALSE);
        break;
      }
      case SingleComboCapture::Change::None:
        break;
    }
    return 1;
  }
  return CEditorPage::WindowProc(message, wParam, lParam);
}
