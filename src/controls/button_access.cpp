#include "controls/button_access.h"

#include "framework/focus_ring.h"

void CSkinnedButtonAccess::DescribeButton(HWND button, bool chosen, bool hover, const std::wstring& hint,
                                          AccessibleInfo& info) const {
  info.kind = kind_;
  info.flags.pressed = (::SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  info.flags.hot = hover;
  switch (kind_) {
    case AccessibleKind::PageTab:
    case AccessibleKind::ListItem:
      info.flags.selected = chosen;
      break;
    case AccessibleKind::RadioButton:
      info.flags.selected = chosen;
      info.flags.checked = chosen;
      break;
    default:
      info.flags.checked = chosen;
      break;
  }
  // Without a caption the hint is the best name there is; with one it describes.
  if (info.name.empty()) {
    info.name = hint;
  } else if (description_.empty() && hint != info.name) {
    info.description = hint;
  }
  if (!description_.empty()) info.description = description_;
}

LRESULT SkinnedButtonDialogCode(LRESULT systemCode, LPARAM message) {
  if (!FocusRingsShown()) return systemCode;
  // The message is read only from the dialog manager of this thread: from another thread the
  // pointer could be anything.
  if ((::InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0) return systemCode;
  const auto* queued = reinterpret_cast<const MSG*>(message);
  if (queued != nullptr && queued->message == WM_KEYDOWN && queued->wParam == VK_RETURN) {
    return systemCode | DLGC_WANTMESSAGE;
  }
  return systemCode;
}

bool PressOnEnter(HWND button, UINT message, WPARAM wParam) {
  if (message != WM_KEYDOWN || wParam != VK_RETURN || !FocusRingsShown()) return false;
  if (::IsWindowEnabled(button) && ::IsWindowVisible(button)) ::SendMessageW(button, BM_CLICK, 0, 0);
  return true;
}
