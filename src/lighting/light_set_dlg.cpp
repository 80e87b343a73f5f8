#include "lighting/light_set_dlg.h"

bool CLightSetDlg::CreatePage(CWnd* keyboardPage) {
  if (!Create(keyboardPage)) return false;
  ::SetWindowPos(m_hWnd, nullptr, 14, 2, 920, 450, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CLightSetDlg::Sync() {}

void CLightSetDlg::ApplyLanguage() {}
