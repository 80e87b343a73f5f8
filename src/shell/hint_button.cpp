#include "shell/hint_button.h"

#include "framework/wnd.h"

CWnd* FindHintButton(HWND root, WPARAM window) {
  const auto button = reinterpret_cast<HWND>(window);
  // Within the tree first: another process's window may carry an object of its own.
  if (root == nullptr || button == nullptr || !::IsChild(root, button)) return nullptr;
  return CWnd::FromHandle(button);
}
