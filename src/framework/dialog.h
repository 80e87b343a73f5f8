#pragma once

#include "framework/wnd.h"

// A dialog built from a dialog template of the program's resources, run modally
// (DoModal, a nested loop on this thread) or modelessly (Create).
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : templateId_(templateId), parent_(parent) {}

  INT_PTR DoModal();
  bool Create(CWnd* parent = nullptr);
  void EndDialog(INT_PTR result);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Return true to let the system give the default control the focus.
  virtual bool OnInitDialog() { return true; }
  // A WM_COMMAND; return false for the default handling (OK and Cancel end the dialog).
  virtual bool OnCommand(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    return false;
  }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  HWND ParentHandle() const { return parent_ != nullptr ? parent_->m_hWnd : nullptr; }
  // The dialog manager uses no timers: every tick is one of the dialog's own.
  bool OwnsAllTimers() const override { return true; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  UINT templateId_;
  CWnd* parent_;
  bool modal_ = false;
};
