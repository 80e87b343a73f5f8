#pragma once

#include <string>
#include <vector>

#include "controls/bitmap_button.h"
#include "controls/list_box_ex.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "layout/geometry.h"
#include "macros/macro_editor_state.h"
#include "macros/macro_page_rules.h"
#include "macros/macro_record.h"

inline constexpr UINT IDD_MACRO_PAGE = 132;

// The macro page: a hidden child of the keyboard page, shown by the macro tab. It lists the
// stored macros, shows and edits the events of one of them, records events from the
// keyboard through the hook library, and writes every change to the macro store at once.
class CMacroDlg : public CDialog {
 public:
  static constexpr UINT kMacroListId = 256;
  static constexpr UINT kEventListId = 257;
  static constexpr UINT kRepeatEditId = 1001;
  static constexpr UINT kValueEditId = 1002;
  static constexpr UINT kRecordId = 1100;
  static constexpr UINT kNewMacroId = 1101;
  static constexpr UINT kDeleteMacroId = 1102;
  static constexpr UINT kInsertId = 1103;
  static constexpr UINT kDeleteEventId = 1104;
  static constexpr UINT kModifyId = 1105;
  static constexpr UINT kPauseToggleId = 1106;
  static constexpr UINT kKeyChoiceId = 1107;
  static constexpr UINT kPauseChoiceId = 1108;
  static constexpr UINT kOkId = 1109;
  static constexpr UINT kUpperCoverId = 1110;
  static constexpr UINT kLowerCoverId = 1111;

  CMacroDlg() : CDialog(IDD_MACRO_PAGE) {}
  ~CMacroDlg() override;
  // Creates the page hidden inside the keyboard page at its place, in its picture's size.
  bool CreatePage(CWnd* keyboardPage);
  // Ends a running recording and saves it (the main window calls it whenever the page goes
  // out of sight).
  void StopRecording();
  // Texts of the current language.
  void ApplyLanguage();

  bool Recording() const { return editor_.Recording(); }
  int CurrentMacro() const { return currentMacro_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Its list's reports and its own filter's: another program's copy changes nothing.
  bool IsOwnMessage(UINT message) const override;
  void OnScaleChanged() override;

 private:
  void CreateButton(CGDIBitmapBtn& button, const Rect& rect, UINT id, HBITMAP normal, HBITMAP hover,
                    HBITMAP pressed);
  void SetupList(CListBoxEx& list, const Rect& rect, UINT id);
  void LoadPictures();
  void CutButtons();
  void MakeLabelFont();
  void FillMacroList();
  void LoadMacro(int row);
  std::vector<EventItem> EventRows() const;
  void Save();
  void SetRepeatText(const wchar_t* text);
  std::wstring EditText(HWND edit) const;
  void SetStatus(const std::wstring& text);
  // Carries out what the editor state asked for, then draws the state.
  void Carry(const MacroEditorSteps& steps);
  void Draw();

  void OnMacroSelected();
  void OnRecord();
  LRESULT OnKeyEvent(WPARAM key, LPARAM flags);
  void OnNewMacro();
  void OnDeleteMacro();
  void OnDeleteEvent();
  void OnInsert();
  void OnModify();
  void OnOk();
  void OnRepeatChanged(bool typing);
  void CancelTyping(UINT editId);
  void Paint();

  CBitmap normal_;
  CBitmap hover_;
  CBitmap pressed_;
  CBitmap scrollSkin_;
  CBrush editBrush_;
  CFont labelFont_;
  CGDIBitmapBtn record_;
  CGDIBitmapBtn newMacro_;
  CGDIBitmapBtn deleteMacro_;
  CGDIBitmapBtn insert_;
  CGDIBitmapBtn deleteEvent_;
  CGDIBitmapBtn modify_;
  CGDIBitmapBtn pauseToggle_;
  CGDIBitmapBtn keyChoice_;
  CGDIBitmapBtn pauseChoice_;
  CGDIBitmapBtn ok_;
  CGDIBitmapBtn upperCover_;
  CGDIBitmapBtn lowerCover_;
  CListBoxEx macros_;
  CListBoxEx events_;
  CEdit repeatEdit_;
  CEdit valueEdit_;

  // The editor modes; the controls above only show them.
  MacroEditorState editor_;
  int currentMacro_ = -1;
  RecorderState recorder_;
  std::wstring status_;
  int drawnPrompt_ = kNoMacroPrompt;
  // Set while the page writes the repeat edit itself, so that loading is not taken as an edit.
  bool writingRepeat_ = false;
  // What the two edits held when the user started typing in them; Esc puts it back.
  std::wstring repeatBeforeTyping_;
  std::wstring valueBeforeTyping_;
};
