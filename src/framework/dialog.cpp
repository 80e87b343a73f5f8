#include "framework/dialog.h"

namespace {
// The dialog whose window this thread is creating: WM_INITDIALOG binds that one only,
// whatever pointer the message carries.
thread_local CDialog* g_creating = nullptr;

struct Creating {
  explicit Creating(CDialog* dialog) : previous(g_creating) { g_creating = dialog; }
  ~Creating() { g_creating = previous; }
  CDialog* previous;
};
}  // namespace

INT_PTR CDialog::DoModal() {
  modal_ = true;
  const Creating creating(this);
  const INT_PTR result = ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_),
                                           ParentHandle(), &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  modal_ = false;
  return result;
}

bool CDialog::Create(CWnd* parent) {
  if (parent != nullptr) parent_ = parent;
  modal_ = false;
  const Creating creating(this);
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
  if (message == WM_COMMAND && lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
    // A click reaches the dialog only from an enabled control of its own while its window
    // takes input: not one another program made up while a modal window is open.
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (!::IsChild(m_hWnd, control) || !::IsWindowEnabled(control) ||
        !::IsWindowEnabled(::GetAncestor(m_hWnd, GA_ROOT))) {
      return 0;
    }
  }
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
  if (dialog == nullptr || dialog != g_creating || dialog->m_hWnd != nullptr || CWnd::FromHandle(window) != nullptr ||
      !dialog->SubclassWindow(window)) {
    return FALSE;
  }
  g_creating = nullptr;  // a nested dialog made from OnInitDialog sets its own
  // A page inside another window: Tab and the arrow keys of the window's dialog manager walk
  // into its controls as into the window's own.
  if ((dialog->GetStyle() & WS_CHILD) != 0) dialog->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  return dialog->OnInitDialog() ? TRUE : FALSE;
}
