#pragma once

#include "framework/dialog.h"

inline constexpr UINT IDD_LIGHT_PAGE = 133;

// The lighting page: a hidden child of the keyboard page, shown by the light tab.
class CLightSetDlg : public CDialog {
 public:
  CLightSetDlg() : CDialog(IDD_LIGHT_PAGE) {}
  // Creates the page hidden inside the keyboard page at its place, in its picture's size.
  bool CreatePage(CWnd* keyboardPage);
  // Shows the colour and effect of the current profile's settings record.
  void Sync();
  // Texts of the current language.
  void ApplyLanguage();
};
