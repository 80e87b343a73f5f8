#include "dialogs/support_dlg.h"

bool CDlgSupport::CreatePage(CWnd* keyboardPage) {
  if (!Create(keyboardPage)) return false;
  ::SetWindowPos(m_hWnd, nullptr, 14, 2, 938 + 400, 470 - 20, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CDlgSupport::ApplyLanguage() {}

void ShowAboutBox(CWnd* parent) { (void)parent; }
