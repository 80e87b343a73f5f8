#include "macros/macro_dlg.h"

bool CMacroDlg::CreatePage(CWnd* keyboardPage) {
  if (!Create(keyboardPage)) return false;
  ::SetWindowPos(m_hWnd, nullptr, 25, 6, 918, 449, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CMacroDlg::StopRecording() {}

void CMacroDlg::ApplyLanguage() {}
