#pragma once

#include "framework/dialog.h"

inline constexpr UINT IDD_SUPPORT_PAGE = 186;
inline constexpr UINT IDD_ABOUT_BOX = 100;
inline constexpr UINT kMessageRestoreProfile = 0x806;  // support page to keyboard page

// The support page: a hidden child of the keyboard page, shown by the support tab.
class CDlgSupport : public CDialog {
 public:
  CDlgSupport() : CDialog(IDD_SUPPORT_PAGE) {}
  // Creates the page hidden inside the keyboard page at its place.
  bool CreatePage(CWnd* keyboardPage);
  // Captions of the current language.
  void ApplyLanguage();
};

// The About box, from the main window's system menu.
void ShowAboutBox(CWnd* parent);
