#pragma once

#include <string>

#include "framework/accessible.h"

// What the skinned buttons share for screen readers and the keyboard: the role a button
// plays (a push button unless its owner says it is a page tab, a check box or a swatch),
// the state it knows (held down, hovered, chosen), and Enter pressing it.
class CSkinnedButtonAccess : public CAccessibleSource {
 public:
  void SetAccessibleKind(AccessibleKind kind) { kind_ = kind; }
  AccessibleKind GetAccessibleKind() const { return kind_; }
  // Read after the name (a hint, what the button does); empty: the button's hint, if any.
  void SetAccessibleDescription(const std::wstring& text) { description_ = text; }

 protected:
  // The role and state of child 0. chosen: the button's chosen look (the current tab, a
  // toggle that is on); reported as checked or selected as the role has it.
  void DescribeButton(HWND button, bool chosen, bool hover, const std::wstring& hint, AccessibleInfo& info) const;

 private:
  AccessibleKind kind_ = AccessibleKind::PushButton;
  std::wstring description_;
};

// Enter presses the focused button as a click does, while the keyboard is in use (focus
// rings show, see focus_ring.h): the user sees which button that is. After a mouse click the
// focus stays on the clicked button unseen, and Enter keeps its meaning for the dialog.
// The dialog code of a skinned button: the system's, and Enter then too (the dialog manager
// would send the dialog's default command instead).
LRESULT SkinnedButtonDialogCode(LRESULT systemCode, LPARAM message);
// True when the message was that Enter (and the button was pressed).
bool PressOnEnter(HWND button, UINT message, WPARAM wParam);
