#include "framework/foreign_guard.h"

#include <mutex>
#include <unordered_map>

#include "framework/control_requests.h"
#include "framework/own_messages.h"

namespace {

MenuWindowTest g_takesMenuCommands = nullptr;

bool TakesMenuCommands(HWND window) { return g_takesMenuCommands != nullptr && g_takesMenuCommands(window); }

ControlFamily FamilyOf(HWND window) {
  wchar_t name[64] = {};
  const int length = ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
  if (length <= 0) return ControlFamily::None;
  return ControlFamilyOfClass(std::u16string_view(reinterpret_cast<const char16_t*>(name), static_cast<std::size_t>(length)));
}

// The system tells only of the outermost message: the program does nothing in a message from
// another thread that makes it change or use its own controls (it posts itself a request and
// does the work from its queue), so inside one, a change is not ours either.
bool SentByAnotherThread() { return (::InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0; }

// The window procedures the guard replaced, by window. In this process only: nothing another
// program can write.
class GuardedControls {
 public:
  void Guard(HWND window, WNDPROC previous) {
    std::lock_guard<std::mutex> lock(mutex_);
    previous_[window] = previous;
  }
  WNDPROC ProcedureBefore(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = previous_.find(window);
    return found != previous_.end() ? found->second : nullptr;
  }
  void Forget(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    previous_.erase(window);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, WNDPROC> previous_;
};

GuardedControls& Guarded() {
  static auto* guarded = new GuardedControls;  // windows may outlive static destruction
  return *guarded;
}

LRESULT CALLBACK GuardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = Guarded().ProcedureBefore(window);
  if (previous == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (IsForeignControlRequest(window, message, wParam, lParam, false)) return 0;
  const LRESULT result = ::CallWindowProcW(previous, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) Guarded().Forget(window);
  return result;
}

LRESULT CALLBACK GuardNewControls(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (FamilyOf(window) != ControlFamily::None && Guarded().ProcedureBefore(window) == nullptr) {
      const auto previous = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GuardProc)));
      if (previous != nullptr) Guarded().Guard(window, previous);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A thread's hook sees only its own queue: every window named there is this thread's.
// A posted change is never this program's (it sends them), and a posted use report is ours
// only when this process recorded it (PostOwnMessage) or it is the dialog manager's Esc.
LRESULT CALLBACK DropPostedRequests(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && lParam != 0) {
    auto* queued = reinterpret_cast<MSG*>(lParam);
    const UINT message = queued->message;
    // The system's own WM_PAINT carries nothing; a control takes a device context from a
    // posted copy's wParam and draws with it. Device contexts are never posted.
    if (message == WM_PAINT && queued->hwnd != nullptr) {
      queued->wParam = 0;
      queued->lParam = 0;
    }
    if ((message == WM_PRINT || message == WM_PRINTCLIENT || message == WM_ERASEBKGND || message == WM_NCPAINT) &&
        queued->hwnd != nullptr) {
      queued->message = WM_NULL;
    }
    if (ReportsControlUse(message, queued->wParam, queued->lParam, TakesMenuCommands(queued->hwnd)) || MayChangeAControl(message)) {
      if (queued->hwnd != nullptr) {
        const bool change = MayChangeAControl(message) && ChangesControl(FamilyOf(queued->hwnd), message);
        const bool use = ReportsControlUse(message, queued->wParam, queued->lParam, TakesMenuCommands(queued->hwnd)) &&
                         !IsDialogCancel(message, queued->wParam) &&
                         !TakeOwnMessage(queued->hwnd, message, queued->wParam, queued->lParam);
        if (change || use) queued->message = WM_NULL;
      }
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool IsForeignControlRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool takesMenuCommands) {
  // Only the window's own queue makes WM_PAINT: sent from elsewhere it brings a device
  // context of another program's choosing.
  if (message == WM_PAINT) return SentByAnotherThread();
  if (!ReportsControlUse(message, wParam, lParam, takesMenuCommands) &&
      !(MayChangeAControl(message) && ChangesControl(FamilyOf(window), message))) {
    return false;
  }
  return SentByAnotherThread();
}

void GuardThisThread(MenuWindowTest takesMenuCommands) {
  g_takesMenuCommands = takesMenuCommands;
  thread_local const bool installed = [] {
    ::SetWindowsHookExW(WH_GETMESSAGE, &DropPostedRequests, nullptr, ::GetCurrentThreadId());
    ::SetWindowsHookExW(WH_CBT, &GuardNewControls, nullptr, ::GetCurrentThreadId());
    return true;
  }();
  (void)installed;
}
