#include "framework/wnd.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "framework/foreign_guard.h"
#include "framework/own_messages.h"

namespace {

std::atomic<CWnd::MessagePreview> g_messagePreviews[4] = {};

// The object of each window lives in this process only. Window properties, user data and
// extra bytes can all be written by other programs, and an object pointer planted there
// would be called through on the next message.
class WindowObjects {
 public:
  CWnd* Find(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = objects_.find(window);
    return found != objects_.end() ? found->second : nullptr;
  }
  bool Insert(HWND window, CWnd* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_.emplace(window, object).second;
  }
  void Remove(HWND window, const CWnd* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = objects_.find(window);
    if (found != objects_.end() && found->second == object) objects_.erase(found);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, CWnd*> objects_;
};

WindowObjects& Objects() {
  static WindowObjects objects;
  return objects;
}

HINSTANCE ModuleInstance() { return ::GetModuleHandleW(nullptr); }

// Messages only the system sends, and only from the window's own thread: while a window
// is created, drawn or coloured. A copy posted or sent by another program would carry
// pointers and handles of its choosing.
bool IsSentOnlySystemMessage(UINT message) {
  switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_INITDIALOG:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DPICHANGED:
      return true;
    default:
      return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

// Also true for this thread's own sends made while it handles another thread's message
// (the system tells only of the outermost one): good enough to leave a pointer unread.
bool SentByAnotherThread() { return (::InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0; }

// Sees every message the thread's loops take from the queue (the dialog manager's and the
// menus' included) and turns a posted copy of a sent-only message into WM_NULL.
LRESULT CALLBACK DropPostedSystemMessages(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && lParam != 0) {
    auto* queued = reinterpret_cast<MSG*>(lParam);
    if (IsSentOnlySystemMessage(queued->message) && CWnd::FromHandle(queued->hwnd) != nullptr) queued->message = WM_NULL;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void WatchQueueOfThisThread() {
  thread_local HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &DropPostedSystemMessages, nullptr,
                                                ::GetCurrentThreadId());
  (void)hook;
  GuardThisThread([](HWND window) {
    const CWnd* object = CWnd::FromHandle(window);
    return object != nullptr && object->TakesMenuCommands();
  });
}

// Owner-draw and colour requests name the control they concern; only a child of the
// receiving window (which the object map already shows to be ours) is served.
CWnd* OwnChild(HWND parent, HWND control) {
  if (control == nullptr || control == parent || !::IsChild(parent, control)) return nullptr;
  return CWnd::FromHandle(control);
}

}  // namespace

CWnd::~CWnd() {
  if (m_hWnd != nullptr) {
    HWND window = m_hWnd;
    Unbind();
    ::DestroyWindow(window);
  }
}

void CWnd::AddMessagePreview(MessagePreview preview) {
  for (auto& slot : g_messagePreviews) {
    MessagePreview empty = nullptr;
    if (slot.load() == preview || slot.compare_exchange_strong(empty, preview)) return;
  }
}

CWnd* CWnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  return Objects().Find(window);
}

bool CWnd::Bind(HWND window) {
  if (window == nullptr || m_hWnd != nullptr) return false;
  // Only windows of this process's own threads can be bound.
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != ::GetCurrentProcessId() || !Objects().Insert(window, this)) return false;
  m_hWnd = window;
  WatchQueueOfThisThread();
  return true;
}

void CWnd::Unbind() {
  if (m_hWnd == nullptr) return;
  if (previousProc_ != nullptr &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &CWnd::FrameworkProc) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
  }
  Objects().Remove(m_hWnd, this);
  ForgetOwnMessages(m_hWnd);
  previousProc_ = nullptr;
  m_hWnd = nullptr;
}

bool CWnd::SubclassWindow(HWND window) {
  if (!Bind(window)) return false;
  previousProc_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::FrameworkProc)));
  PreSubclassWindow();
  return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  return parent != nullptr && SubclassWindow(::GetDlgItem(parent->m_hWnd, id));
}

HWND CWnd::UnsubclassWindow() {
  HWND window = m_hWnd;
  Unbind();
  return window;
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    const RECT& rect, HWND parent, UINT_PTR idOrMenu) {
  if (m_hWnd != nullptr) return false;
  const bool ownClass = className == nullptr;
  if (ownClass) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!::GetClassInfoExW(ModuleInstance(), OwnClassName(), &windowClass)) {
      windowClass.cbSize = sizeof windowClass;
      windowClass.style = OwnClassStyle();
      windowClass.lpfnWndProc = &CWnd::FrameworkProc;
      windowClass.hInstance = ModuleInstance();
      windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      windowClass.lpszClassName = OwnClassName();
      if (!::RegisterClassExW(&windowClass)) return false;
    }
    className = OwnClassName();
  }
  HWND window = ::CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(idOrMenu), ModuleInstance(),
                                  ownClass ? this : nullptr);
  if (window == nullptr) return false;
  if (!ownClass) SubclassWindow(window);
  return m_hWnd == window;
}

bool CWnd::DestroyWindow() {
  return m_hWnd != nullptr && ::DestroyWindow(m_hWnd) != FALSE;
}

CDpiScale CWnd::GetScale() const {
  return CDpiScale(Scale(dpi_ != 0 ? dpi_ : SystemDpiForWindow(m_hWnd)));
}

void CWnd::ChangeScale(int dpi, const RECT* suggested) {
  if (suggested != nullptr) {
    ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  dpi_ = dpi;
  OnScaleChanged();
  // EnumChildWindows visits a window before its children, so pages lay out before their
  // controls; windows the framework does not know are left to the system.
  ::EnumChildWindows(m_hWnd, &CWnd::ChangeChildScale, static_cast<LPARAM>(dpi));
}

BOOL CALLBACK CWnd::ChangeChildScale(HWND child, LPARAM dpi) {
  if (CWnd* object = FromHandle(child)) {
    object->dpi_ = static_cast<int>(dpi);
    object->OnScaleChanged();
  }
  return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds) const {
  const UINT_PTR result = ::SetTimer(m_hWnd, id, milliseconds, nullptr);
  if (result != 0) timers_[id] = true;
  return result;
}

void CWnd::KillTimer(UINT_PTR id) const {
  ::KillTimer(m_hWnd, id);
  const auto found = timers_.find(id);
  if (found != timers_.end()) found->second = false;
}

RECT CWnd::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(m_hWnd, &rect);
  return rect;
}

void CWnd::CenterOver(HWND around, int width, int height, UINT flags) const {
  RECT area{};
  if (around != nullptr) {
    ::GetWindowRect(around, &area);
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, flags);
}

RECT CWnd::GetWindowRect() const {
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  return rect;
}

std::wstring CWnd::GetWindowText() const {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void CWnd::ModifyStyle(DWORD remove, DWORD add) const {
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>((GetStyle() & ~remove) | add));
}

void CWnd::ModifyStyleEx(DWORD remove, DWORD add) const {
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>((GetExStyle() & ~remove) | add));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) && ReflectOwnerDraw(m_hWnd, message, wParam, lParam)) {
    return TRUE;
  }
  if (message == WM_DPICHANGED) {
    // The suggested rectangle is read only from the system's own message (sent on this
    // thread); a scale outside what displays use is no scale change.
    const int dpi = HIWORD(wParam);
    if (dpi >= 48 && dpi <= 960) ChangeScale(dpi, SentByAnotherThread() ? nullptr : reinterpret_cast<const RECT*>(lParam));
    return 0;
  }
  if (message == WM_CTLCOLORLISTBOX) {
    CWnd* control = OwnChild(m_hWnd, reinterpret_cast<HWND>(lParam));
    if (control != nullptr) {
      if (HBRUSH brush = control->CtlColor(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
    }
  }
  return Default();
}

LRESULT CWnd::Default() { return CallPrevious(current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previousProc_ != nullptr) return ::CallWindowProcW(previousProc_, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::FrameworkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = FromHandle(window);
  if (object == nullptr && message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    object = static_cast<CWnd*>(create->lpCreateParams);
    if (object != nullptr) object->Bind(window);
  }
  if (object == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  // A request the window takes only from this process, and this process did not post it.
  // Private messages always give their record back, so that none outlives its message.
  // An edit control takes these as its own memory handle and word-break function; no code
  // of this program sends them, and from another program they carry values of its choosing.
  if (message == EM_SETHANDLE || message == EM_SETWORDBREAKPROC) return 0;
  // Screen readers' requests (the object of a window that describes itself, the default
  // action they asked for) and the focus news they follow.
  for (const auto& slot : g_messagePreviews) {
    const MessagePreview preview = slot.load();
    if (preview == nullptr) break;
    if (LRESULT answer = 0; preview(window, message, wParam, lParam, answer)) return answer;
  }
  // A control is changed, and its use reported, only by this thread.
  if (IsForeignControlRequest(window, message, wParam, lParam, object->TakesMenuCommands())) return 0;
  if (message == WM_TIMER) {
    // Only a running timer ticks: another program can post any WM_TIMER.
    const auto timer = object->timers_.find(static_cast<UINT_PTR>(wParam));
    const bool running = timer != object->timers_.end() && timer->second;
    if (!running && (timer != object->timers_.end() || object->OwnsAllTimers())) return 0;
  }
  const bool ownOnly = object->IsOwnMessage(message);
  if (ownOnly || message >= WM_USER) {
    if (!TakeOwnMessage(window, message, wParam, lParam) && ownOnly) return 0;
  }

  const CurrentMessage saved = object->current_;
  object->current_ = {message, wParam, lParam};
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  object->current_ = saved;

  if (message == WM_NCDESTROY && object->m_hWnd == window) {
    ForgetOwnMessages(window);
    object->Unbind();
    object->PostNcDestroy();
  }
  return result;
}

bool ReflectOwnerDraw(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  if (lParam == 0) return false;
  // Menu items are served only to a window of ours that a menu is being tracked for.
  CWnd* owner = CWnd::FromHandle(parent);
  CMenuItemDrawing* menu = owner != nullptr ? owner->menuItemDrawing_ : nullptr;
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_MENU) return menu != nullptr && menu->DrawMenuItem(item);
    CWnd* control = OwnChild(parent, item->hwndItem);
    if (control == nullptr) return false;
    control->DrawItem(item);
    return true;
  }
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_MENU) return menu != nullptr && menu->MeasureMenuItem(item);
  }
  return false;
}
