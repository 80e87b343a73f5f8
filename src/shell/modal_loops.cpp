#include "shell/modal_loops.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "framework/dialog.h"

namespace {

struct DialogSearch {
  HWND mainWindow;
  std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  wchar_t className[16] = {};
  // Every dialog box, the program's and the system's, is of the dialog class.
  if (window != search->mainWindow && ::GetClassNameW(window, className, 16) > 0 &&
      std::wcscmp(className, L"#32770") == 0) {
    search->dialogs.push_back(window);
  }
  return TRUE;
}

void AskToEnd(HWND dialog) {
  if (auto* own = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog))) {
    ::SendMessageW(dialog, WM_CLOSE, 0, 0);
    // Its own way out may ignore the request (or take no action yet); the loop ends all
    // the same. The object is looked up again: the close may have destroyed it.
    if (::IsWindow(dialog) && CWnd::FromHandle(dialog) == own) own->EndDialog(IDCANCEL);
    return;
  }
  // A system dialog cleans up on its own cancel; EndDialog with our value could pass for
  // its OK.
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
}

}  // namespace

int EndModalLoops(HWND mainWindow) {
  ::EndMenu();
  if (HWND captured = ::GetCapture()) ::SendMessageW(captured, WM_CANCELMODE, 0, 0);
  DialogSearch search{mainWindow, {}};
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&search));
  // Dialogs asked before and still unwinding: asking a system dialog twice may run its
  // clean-up twice.
  static std::vector<HWND> asked;
  std::erase_if(asked, [](HWND dialog) { return !::IsWindow(dialog); });
  int open = 0;
  for (HWND dialog : search.dialogs) {
    if (!::IsWindow(dialog)) continue;
    // A system dialog under a modal window of its own (its message box) is still inside
    // that window's call: it is asked once that has returned and it is enabled again.
    const bool ours = CWnd::FromHandle(dialog) != nullptr;
    if ((ours || ::IsWindowEnabled(dialog)) && std::find(asked.begin(), asked.end(), dialog) == asked.end()) {
      asked.push_back(dialog);
      AskToEnd(dialog);
    }
    if (::IsWindow(dialog)) ++open;
  }
  return open;
}
