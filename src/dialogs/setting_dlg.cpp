#include "dialogs/setting_dlg.h"

#include "controls/skin_picture.h"
#include "device/hook_library.h"
#include "dialogs/dlg_advance.h"
#include "dialogs/dlg_base.h"
#include "dialogs/dlg_macro_set.h"
#include "dialogs/dlg_single_combo.h"
#include "dialogs/skin_text.h"
#include "framework/app.h"
#include "i18n/text_table.h"
#include "layout/key_setting_layout.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"
#include "session/app_state.h"

namespace {

constexpr UINT kFirstButtonId = 1001;  // not IDOK or IDCANCEL: the dialog manager's Enter and Esc are no clicks
constexpr COLORREF kTitleColour = RGB(88, 95, 105);
constexpr COLORREF kTextColour = RGB(189, 189, 200);

// The dialog whose Enter and Space are swallowed (one at a time; user-interface thread).
HWND g_keyFilterDialog = nullptr;

// Enter and Space that reach the dialog's modal loop for the dialog or any of its
// editors neither press a button nor end the dialog (the editors capture keys, they do
// not use them), unless a button has the focus: then they press it, as a click would.
// Esc goes on: it closes the dialog like the close button.
LRESULT CALLBACK SwallowEnterAndSpace(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && g_keyFilterDialog != nullptr) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    const bool key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR;
    const bool swallowed = msg->wParam == VK_RETURN || msg->wParam == VK_SPACE;
    wchar_t targetClass[8] = {};
    const bool button = msg->hwnd == ::GetFocus() && ::GetClassNameW(msg->hwnd, targetClass, 8) > 0 &&
                        ::lstrcmpiW(targetClass, L"Button") == 0;
    if (key && swallowed && !button && (msg->hwnd == g_keyFilterDialog || ::IsChild(g_keyFilterDialog, msg->hwnd)))
      return 1;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

std::u16string MacroNameOf(uint32_t id) {
  MacroStore* store = TheAppState().macroStore;
  if (store == nullptr) return {};
  const auto record = store->Read(id);
  if (!record) return {};
  return MacroRecordView(*record).Name();
}

}  // namespace

CSettingDlg::CSettingDlg(CWnd* parent) : CDialog(IDD_KEY_SETTING, parent) {}

CSettingDlg::~CSettingDlg() {
  if (keyFilter_ != nullptr) ::UnhookWindowsHookEx(keyFilter_);
}

bool CSettingDlg::OnInitDialog() {
  SetWindowText(L"TavixZ91Setting");
  const std::wstring folder = ProgramFolder();
  auto load = [&](const char* file, CBitmap& target, int& width, int& height) {
    LoadSkinPicture(folder, file, GetScale(), target, width, height);
  };
  int width = 0;
  int height = 0;
  int ignoredWidth = 0;
  int ignoredHeight = 0;
  load(kKeySettingSkins.normal, normal_, width, height);
  load(kKeySettingSkins.down, down_, ignoredWidth, ignoredHeight);
  load(kKeySettingSkins.over, over_, ignoredWidth, ignoredHeight);
  if (!normal_) {
    width = GetScale()(kKeySettingSize.width);
    height = GetScale()(kKeySettingSize.height);
  }
  CenterOver(ParentHandle(), width, height);

  CreateButtons();
  CreateEditors();
  SelectPage(kPageCombo);
  const AppState& state = TheAppState();
  currentFunction_ =
      WideText(GetActionText(m_result.keyIndex, state.Screen().keyMap, state.Screen().auxiliary, MacroNameOf));

  g_keyFilterDialog = m_hWnd;
  keyFilter_ = ::SetWindowsHookExW(WH_MSGFILTER, &SwallowEnterAndSpace, nullptr, ::GetCurrentThreadId());
  ::SetFocus(m_hWnd);
  return false;
}

void CSettingDlg::CreateButtons() {
  static_assert(kKeySettingButtonPlaces.size() == kButtonCount);
  for (int i = 0; i < kButtonCount; ++i) {
    const KeySettingButtonPlace& place = kKeySettingButtonPlaces[static_cast<std::size_t>(i)];
    CGDIBitmapBtn& button = buttons_[static_cast<std::size_t>(i)];
    const RECT r = GetScale().ToRECT(place.button.rect);
    button.Create(r, this, kFirstButtonId + static_cast<UINT>(i));
    button.SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
    button.m_captionFont = place.button.font;
    if (place.hasCaption) button.SetCaption(WideText(GetText(place.button.caption)).c_str(), 0, 0);
    button.m_selectable = place.selectable ? 1 : 0;
  }
  buttons_[kClose].SetAccessibleNameId(StringId::str_acc_close);
  for (int tab = kComboTab; tab <= kAdvancedTab; ++tab)
    buttons_[static_cast<std::size_t>(tab)].SetAccessibleKind(AccessibleKind::PageTab);
  buttons_[kDisable].SetAccessibleKind(AccessibleKind::CheckBox);
}

void CSettingDlg::CreateEditors() {
  base_ = std::make_unique<CDlgBase>(this, m_result);
  advanced_ = std::make_unique<CDlgAdvance>(this, m_result);
  macro_ = std::make_unique<CDlgMacroSet>(this, m_result, TheAppState().macroStore);
  combo_ = std::make_unique<CDlgSingleCombo>(this, m_result);
  const RECT area = GetScale().ToRECT(kEditorArea);
  for (CEditorPage* editor : {static_cast<CEditorPage*>(base_.get()), static_cast<CEditorPage*>(advanced_.get()),
                              static_cast<CEditorPage*>(macro_.get()), static_cast<CEditorPage*>(combo_.get())}) {
    editor->Create(this);
    editor->ShowWindow(SW_HIDE);
    editor->MoveWindow(area);
  }
}

void CSettingDlg::SelectPage(int page) {
  CEditorPage* editors[4] = {combo_.get(), macro_.get(), base_.get(), advanced_.get()};
  if (Disabled()) {
    // No page is shown, so no key may be captured: keys typed now would otherwise be in the
    // combination once the switch is off again.
    TheHookLibrary().SetHookStatus(false);
    for (int i = kComboTab; i <= kAdvancedTab; ++i) buttons_[static_cast<std::size_t>(i)].SetCheck(0);
    for (CEditorPage* editor : editors) editor->ShowWindow(SW_HIDE);
    return;
  }
  page_ = page;
  HookLibrary& hook = TheHookLibrary();
  if (page == kPageCombo) {
    if (!hook.IsHooked()) hook.InstallHook();
    combo_->ForgetHeldKeys();
    hook.SetParentWindow(combo_->m_hWnd);
    hook.SetFilterKey();
    hook.SetHookStatus(true);
  } else {
    hook.SetHookStatus(false);
  }
  int shown = -1;
  switch (page) {
    case kPageComboNoCapture:
    case kPageCombo:
      shown = 0;
      break;
    case kPageMacro:
      shown = 1;
      break;
    case kPageBase:
      shown = 2;
      break;
    case kPageAdvanced:
      shown = 3;
      break;
    default:
      return;
  }
  for (int i = 0; i < 4; ++i) {
    editors[i]->ShowWindow(i == shown ? SW_SHOW : SW_HIDE);
    buttons_[static_cast<std::size_t>(kComboTab + i)].SetCheck(i == shown ? 1 : 0);
  }
}

CEditorPage* CSettingDlg::VisibleEditor() const {
  for (CEditorPage* editor : {static_cast<CEditorPage*>(base_.get()), static_cast<CEditorPage*>(advanced_.get()),
                              static_cast<CEditorPage*>(macro_.get()), static_cast<CEditorPage*>(combo_.get())}) {
    if (editor != nullptr && editor->m_hWnd != nullptr && editor->IsWindowVisible()) return editor;
  }
  return nullptr;
}

void CSettingDlg::OnClose() {
  EndDialog(IDCANCEL);
  TheHookLibrary().SetHookStatus(false);
}

void CSettingDlg::OnRestore() {
  const AppState& state = TheAppState();
  const int position = m_result.keyIndex;
  m_result.code = position >= 0 && position < kKeyPositionCount
                      ? state.factoryKeyMap[static_cast<std::size_t>(position)]
                      : 0;
  m_result.text.fill(0);
  TheHookLibrary().SetHookStatus(false);
  EndDialog(IDOK);
}

void CSettingDlg::OnDisable() {
  CGDIBitmapBtn& disable = buttons_[kDisable];
  disable.SetCheck(disable.m_selected != 0 ? 0 : 1);
  SelectPage(kPageComboNoCapture);
}

void CSettingDlg::OnOkButton() {
  if (Disabled()) {
    m_result.code = kDisabledKeyCode;
    m_result.text.fill(0);
  } else if (CEditorPage* editor = VisibleEditor(); editor != nullptr) {
    if (editor == base_.get()) {
      m_result.code = base_->SelectedCode();
    } else {
      editor->Fill(m_result);
    }
  }
  TheHookLibrary().SetHookStatus(false);
  EndDialog(m_result.code != 0 ? IDOK : IDCANCEL);
}

bool CSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  const WORD id = LOWORD(wParam);
  if (from != nullptr && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED)) {
    if (from == buttons_[kClose].m_hWnd) OnClose();
    else if (from == buttons_[kOk].m_hWnd) OnOkButton();
    else if (from == buttons_[kRestore].m_hWnd) OnRestore();
    else if (from == buttons_[kComboTab].m_hWnd) SelectPage(kPageCombo);
    else if (from == buttons_[kMacroTab].m_hWnd) SelectPage(kPageMacro);
    else if (from == buttons_[kBaseTab].m_hWnd) SelectPage(kPageBase);
    else if (from == buttons_[kAdvancedTab].m_hWnd) SelectPage(kPageAdvanced);
    else if (from == buttons_[kDisable].m_hWnd) OnDisable();
    else return false;
    return true;
  }
  // Enter reaches the dialog as command 1 that no button sent: ending with OK here would
  // store code 0 and the key would lose its function. Esc (command 2) is the close button.
  if (id == IDOK) return true;
  if (id == IDCANCEL) {
    OnClose();
    return true;
  }
  return false;
}

void CSettingDlg::Paint(HDC dc) {
  PaintPicture(dc, normal_);
  const TextPlace& title = kKeySettingTexts[kKeySettingTitle];
  const TextPlace& function = kKeySettingTexts[kKeySettingCurrentFunction];
  const TextPlace& disable = kKeySettingTexts[kKeySettingDisableText];
  DrawEditorText(dc, WideText(GetText(title.text)), title, kTitleColour);
  DrawEditorText(dc, WideText(GetText(function.text)) + currentFunction_, function, kTextColour);
  DrawEditorText(dc, WideText(GetText(disable.text)), disable, kTextColour);
}

LRESULT CSettingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      Paint(dc);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_HELP:
      return TRUE;
    case kMessageHint:
      return 0;
    case WM_CLOSE:
      // Alt+F4, the main window's exit and any other close: the close button's way out.
      OnClose();
      return 0;
    case WM_LBUTTONDOWN:
      BeginDragMove(m_hWnd, lParam);
      return Default();
    case WM_DESTROY:
      if (g_keyFilterDialog == m_hWnd) g_keyFilterDialog = nullptr;
      if (keyFilter_ != nullptr) {
        ::UnhookWindowsHookEx(keyFilter_);
        keyFilter_ = nullptr;
      }
      return CDialog::WindowProc(message, wParam, lParam);
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

bool RunKeySettingDialog(CWnd* parent, int keyPosition, uint32_t& code, std::u16string& text) {
  CSettingDlg dialog(parent);
  dialog.m_result.keyIndex = keyPosition;
  if (dialog.DoModal() != IDOK) return false;
  code = dialog.m_result.code;
  text = ResultText(dialog.m_result);
  return true;
}
