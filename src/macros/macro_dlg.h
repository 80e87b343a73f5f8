#pragma once

#include "framework/dialog.h"

inline constexpr UINT IDD_MACRO_PAGE = 132;

// The macro page: a hidden child of the keyboard page, shown by the macro tab.
class CMacroDlg : public CDialog {
 public:
  CMacroDlg() : CDialog(IDD_MACRO_PAGE) {}
  // Creates the page hidden inside the keyboard page at its place, in its picture's size.
  bool CreatePage(CWnd* keyboardPage);
  // Ends a running recording (the main window calls it whenever the page goes out of sight).
  void StopRecording();
  // Texts of the current language.
  void ApplyLanguage();
};
