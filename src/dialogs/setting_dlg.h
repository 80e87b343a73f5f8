#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/bitmap_button.h"
#include "dialogs/key_editor_rules.h"
#include "framework/dialog.h"
#include "framework/gdi.h"

class CDlgBase;
class CDlgAdvance;
class CDlgSingleCombo;
class CDlgMacroSet;
class CEditorPage;

inline constexpr UINT IDD_KEY_SETTING = 139;

// The key setting dialog: the skinned frame in which the user chooses the new
// function of one key, with four editor pages, a disable switch, restore default, OK and
// close. Key capture (the hook library) is on only while the single-combination page is
// chosen; every way out switches it off.
class CSettingDlg : public CDialog {
 public:
  // Page states.
  enum Page { kPageComboNoCapture = 1, kPageCombo = 2, kPageMacro = 3, kPageBase = 4, kPageAdvanced = 5 };
  enum ButtonIndex { kClose, kOk, kRestore, kComboTab, kMacroTab, kBaseTab, kAdvancedTab, kDisable, kButtonCount };

  explicit CSettingDlg(CWnd* parent = nullptr);
  ~CSettingDlg() override;

  // The result record: the caller sets the key index; the dialog writes code and text.
  KeySettingResult m_result;

  int PageState() const { return page_; }
  bool Disabled() const { return buttons_[kDisable].m_selected != 0; }
  const std::wstring& CurrentFunctionText() const { return currentFunction_; }
  CGDIBitmapBtn& Button(ButtonIndex which) { return buttons_[which]; }
  CDlgBase* Base() const { return base_.get(); }
  CDlgAdvance* Advanced() const { return advanced_.get(); }
  CDlgSingleCombo* Combo() const { return combo_.get(); }
  CDlgMacroSet* Macro() const { return macro_.get(); }

  // Page selection (argument 1 to 5).
  void SelectPage(int page);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateButtons();
  void CreateEditors();
  void Paint(HDC dc);
  void OnClose();
  void OnOkButton();
  void OnRestore();
  void OnDisable();
  CEditorPage* VisibleEditor() const;

  int page_ = kPageCombo;
  std::wstring currentFunction_;
  CBitmap normal_;
  CBitmap down_;
  CBitmap over_;
  std::array<CGDIBitmapBtn, kButtonCount> buttons_;
  std::unique_ptr<CDlgBase> base_;
  std::unique_ptr<CDlgAdvance> advanced_;
  std::unique_ptr<CDlgMacroSet> macro_;
  std::unique_ptr<CDlgSingleCombo> combo_;
  HHOOK keyFilter_ = nullptr;
};

// Runs the key setting dialog for one key position. True when it ended with OK; code and
// text are then the key's new function and its text (a path, a macro id).
bool RunKeySettingDialog(CWnd* parent, int keyPosition, uint32_t& code, std::u16string& text);
