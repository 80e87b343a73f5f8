#include "framework/dialog.h"

INT_PTR CDialog::DoModal() {
  modal_ = true;
  const INT_PTR result = ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_),
                                           ParentHandle(), &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  modal_ = false;
  return result;
}

bool CDialog::Create(CWnd* parent) {
  if (parent != nullptr) parent_ = parent;
  modal_ = false;
  return ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), ParentHandle(),
                              &CDialog::DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
  if (m_hWnd == nullptr) return;
  if (modal_) {
    ::EndDialog(m_hWnd, result);
  } else {
    DestroyWindow();
  }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
    if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
      if (LOWORD(wParam) == IDOK) {
        OnOK();
        return 0;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return 0;
      }
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The dialog manager calls this for every message; after WM_INITDIALOG the window is
// subclassed, so the object sees everything through WindowProc and this answers "not
// handled", letting the dialog manager do its default work.
INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (dialog == nullptr || !dialog->SubclassWindow(window)) return FALSE;
  return dialog->OnInitDialog() ? TRUE : FALSE;
}
