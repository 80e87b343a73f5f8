#include "framework/accessible.h"

#include <cwchar>
#include <iterator>

#include "framework/focus_ring.h"
#include "framework/own_messages.h"
#include "framework/wnd.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"

const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {

// Asks a window to run a reader's default action (wParam: the child); a wake-up only: the
// request is this process's own record of it (PostOwnMessage).
UINT DefaultActionMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"TavixAccessibleDefaultAction");
  return message;
}

BSTR ToBstr(const std::wstring& text) {
  return text.empty() ? nullptr : ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::wstring Cleaned(const std::wstring& text) { return ToWideString(CleanAccessibleText(ToU16String(text))); }

bool IsButtonWindow(HWND window) {
  wchar_t className[16] = {};
  return ::GetClassNameW(window, className, 16) > 0 && ::_wcsicmp(className, L"Button") == 0;
}

// The COM face of a source window. It holds the window handle only: every call looks the
// source up again, so a reader keeping the object after the window went gets an error,
// never a dangling object.
class AccessibleObject final : public IAccessible, public IOleWindow {
 public:
  explicit AccessibleObject(HWND window) : window_(window) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, kIidAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(iid, IID_IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch: readers use the IAccessible methods themselves.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    IAccessible* standard = Standard();
    return standard != nullptr ? standard->get_accParent(parent) : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    CAccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    *count = source->AccessibleChildCount() + WindowChildCount();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
    if (dispatch == nullptr) return E_POINTER;
    *dispatch = nullptr;
    long id = 0;
    switch (Resolve(child, id)) {
      case Target::Own:
        return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;  // simple elements have no object
      case Target::Window:
        return Standard()->get_accChild(ShiftedVariant(id), dispatch);
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, &AccessibleInfo::name, &IAccessible::get_accName);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Text(child, value, &AccessibleInfo::value, &IAccessible::get_accValue);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, &AccessibleInfo::description, &IAccessible::get_accDescription);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return Text(child, shortcut, &AccessibleInfo::shortcut, &IAccessible::get_accKeyboardShortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Text(child, action, &AccessibleInfo::defaultAction, &IAccessible::get_accDefaultAction);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
    if (help == nullptr) return E_POINTER;
    *help = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = -1;
    return S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    ::VariantInit(role);
    long id = 0;
    AccessibleInfo info;
    switch (Resolve(child, id, &info)) {
      case Target::Own:
        role->vt = VT_I4;
        role->lVal = static_cast<LONG>(AccessibleRole(info.kind));
        return S_OK;
      case Target::Window:
        return Standard()->get_accRole(ShiftedVariant(id), role);
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    ::VariantInit(state);
    long id = 0;
    AccessibleInfo info;
    switch (Resolve(child, id, &info)) {
      case Target::Own:
        state->vt = VT_I4;
        state->lVal = static_cast<LONG>(AccessibleState(info.kind, info.flags));
        return S_OK;
      case Target::Window:
        return Standard()->get_accState(ShiftedVariant(id), state);
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    ::VariantInit(focus);
    CAccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    const HWND focused = ::GetFocus();
    if (focused == window_) {
      focus->vt = VT_I4;
      focus->lVal = source->AccessibleFocusedChild();
      return S_OK;
    }
    if (focused != nullptr && ::IsChild(window_, focused) && Standard() != nullptr) return Standard()->get_accFocus(focus);
    return S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    ::VariantInit(selection);
    return S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    long id = 0;
    switch (Resolve(child, id)) {
      case Target::Own: {
        if ((flags & SELFLAG_TAKEFOCUS) == 0) return S_FALSE;
        CAccessibleSource* source = Source();
        if (!::IsWindowVisible(window_) || !::IsWindowEnabled(window_)) return S_FALSE;
        ::SetFocus(window_);
        if (id == CHILDID_SELF) return S_OK;
        return source->FocusAccessibleChild(id) ? S_OK : S_FALSE;
      }
      case Target::Window:
        return Standard()->accSelect(flags, ShiftedVariant(id));
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    *left = *top = *width = *height = 0;
    long id = 0;
    AccessibleInfo info;
    switch (Resolve(child, id, &info)) {
      case Target::Own:
        *left = info.location.left;
        *top = info.location.top;
        *width = info.location.right - info.location.left;
        *height = info.location.bottom - info.location.top;
        return S_OK;
      case Target::Window:
        return Standard()->accLocation(left, top, width, height, ShiftedVariant(id));
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) return E_POINTER;
    ::VariantInit(end);
    long id = 0;
    switch (Resolve(start, id)) {
      case Target::Own:
        break;
      case Target::Window:
        return Standard()->accNavigate(direction, ShiftedVariant(id), end);
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
    const long own = Source()->AccessibleChildCount();
    if (id == CHILDID_SELF) {
      if (direction == NAVDIR_FIRSTCHILD && own > 0) return Element(end, 1);
      if (direction == NAVDIR_LASTCHILD && own > 0 && WindowChildCount() == 0) return Element(end, own);
      IAccessible* standard = Standard();
      return standard != nullptr ? standard->accNavigate(direction, start, end) : S_FALSE;
    }
    switch (direction) {
      case NAVDIR_NEXT:
      case NAVDIR_DOWN:
      case NAVDIR_RIGHT:
        return id < own ? Element(end, id + 1) : S_FALSE;
      case NAVDIR_PREVIOUS:
      case NAVDIR_UP:
      case NAVDIR_LEFT:
        return id > 1 ? Element(end, id - 1) : S_FALSE;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    if (hit == nullptr) return E_POINTER;
    ::VariantInit(hit);
    CAccessibleSource* source = Source();
    if (source == nullptr) return CO_E_OBJNOTCONNECTED;
    RECT window{};
    ::GetWindowRect(window_, &window);
    const POINT screen{x, y};
    if (!::PtInRect(&window, screen)) return S_FALSE;
    POINT client = screen;
    ::ScreenToClient(window_, &client);
    const long child = source->AccessibleChildAt(client);
    if (child > 0) return Element(hit, child);
    const HWND under = ::ChildWindowFromPointEx(window_, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (under != nullptr && under != window_ && Standard() != nullptr) return Standard()->accHitTest(x, y, hit);
    return Element(hit, CHILDID_SELF);
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    long id = 0;
    AccessibleInfo info;
    switch (Resolve(child, id, &info)) {
      case Target::Own:
        if (info.flags.unavailable || info.flags.invisible) return S_FALSE;
        // Run later, from the window's own queue: the action may open a modal dialog, and
        // the reader's call would wait for it to close.
        return PostOwnMessage(window_, DefaultActionMessage(), static_cast<WPARAM>(id)) ? S_OK : E_FAIL;
      case Target::Window:
        return Standard()->accDoDefaultAction(ShiftedVariant(id));
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~AccessibleObject() {
    if (standard_ != nullptr) standard_->Release();
  }

  enum class Target { Own, Window, Gone, Invalid };

  CAccessibleSource* Source() const { return ::IsWindow(window_) ? CAccessibleSource::FromHandle(window_) : nullptr; }

  // The system's object for the window's client area: it knows the child windows.
  IAccessible* Standard() {
    if (standard_ == nullptr) {
      void* object = nullptr;
      if (SUCCEEDED(::CreateStdAccessibleObject(window_, OBJID_CLIENT, kIidAccessible, &object))) {
        standard_ = static_cast<IAccessible*>(object);
      }
    }
    return standard_;
  }

  long WindowChildCount() {
    long count = 0;
    IAccessible* standard = Standard();
    if (standard == nullptr || FAILED(standard->get_accChildCount(&count))) return 0;
    return count;
  }

  // Which element a reader's VARIANT names: one of ours (0 the window), a child window
  // (reported after our elements), or none.
  Target Resolve(const VARIANT& child, long& id, AccessibleInfo* info = nullptr) {
    CAccessibleSource* source = Source();
    if (source == nullptr) return Target::Gone;
    if (child.vt != VT_I4) return Target::Invalid;
    id = child.lVal;
    const long own = source->AccessibleChildCount();
    if (id < 0) return Target::Invalid;
    if (id > own) {
      if (id - own > WindowChildCount()) return Target::Invalid;
      id -= own;
      return Target::Window;
    }
    AccessibleInfo scratch;
    return source->Describe(window_, id, info != nullptr ? *info : scratch) ? Target::Own : Target::Invalid;
  }

  static VARIANT ShiftedVariant(long id) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }

  static HRESULT Element(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
    return S_OK;
  }

  HRESULT Text(const VARIANT& child, BSTR* out, std::wstring AccessibleInfo::*field,
               HRESULT (STDMETHODCALLTYPE IAccessible::*delegate)(VARIANT, BSTR*)) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    long id = 0;
    AccessibleInfo info;
    switch (Resolve(child, id, &info)) {
      case Target::Own: {
        std::wstring text = info.*field;
        if (field == &AccessibleInfo::defaultAction && text.empty()) {
          text = ToWideString(AccessibleDefaultActionVerb(info.kind, info.flags.checked));
        }
        *out = ToBstr(text);
        return *out != nullptr ? S_OK : S_FALSE;
      }
      case Target::Window:
        return (Standard()->*delegate)(ShiftedVariant(id), out);
      case Target::Gone:
        return CO_E_OBJNOTCONNECTED;
      default:
        return E_INVALIDARG;
    }
  }

  HWND window_;
  LONG references_ = 1;
  IAccessible* standard_ = nullptr;
};

void EnsureComOnThisThread() {
  thread_local bool started = false;
  if (started) return;
  started = true;
  // Kept for the thread's life: readers may hold our objects as long as they like.
  (void)::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

}  // namespace

void CAccessibleSource::SetAccessibleName(const std::wstring& name) {
  nameOverride_ = name;
  nameId_.reset();
}

void CAccessibleSource::SetAccessibleNameId(StringId id) {
  nameOverride_.clear();
  nameId_ = id;
}

void CAccessibleSource::ClearAccessibleName() {
  nameOverride_.clear();
  nameId_.reset();
}

std::wstring CAccessibleSource::LanguageText(StringId id) { return ToWideString(GetTextOrEnglish(id)); }

long CAccessibleSource::AccessibleChildAt(POINT client) {
  const long count = AccessibleChildCount();
  for (long child = 1; child <= count; ++child) {
    AccessibleInfo info;
    if (DescribeAccessible(child, info) && !info.flags.invisible && ::PtInRect(&info.location, client)) return child;
  }
  return CHILDID_SELF;
}

bool CAccessibleSource::DoAccessibleDefaultAction(long child) {
  auto* window = dynamic_cast<CWnd*>(this);
  if (child != CHILDID_SELF || window == nullptr || window->m_hWnd == nullptr || !IsButtonWindow(window->m_hWnd)) {
    return false;
  }
  if (!::IsWindowEnabled(window->m_hWnd) || !::IsWindowVisible(window->m_hWnd)) return false;
  window->SendMessage(BM_CLICK);
  return true;
}

CAccessibleSource* CAccessibleSource::FromHandle(HWND window) {
  return dynamic_cast<CAccessibleSource*>(CWnd::FromHandle(window));
}

bool CAccessibleSource::Describe(HWND window, long child, AccessibleInfo& info) {
  info = AccessibleInfo{};
  if (child < 0 || child > AccessibleChildCount()) return false;
  const bool hasFocus = ::GetFocus() == window;
  info.flags.invisible = !::IsWindowVisible(window);
  info.flags.unavailable = !::IsWindowEnabled(window);
  if (child == CHILDID_SELF) {
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    info.name = text;
    info.flags.focused = hasFocus;
    ::GetWindowRect(window, &info.location);
    if (!DescribeAccessible(child, info)) return false;
    if (!nameOverride_.empty()) info.name = nameOverride_;
    if (nameId_) info.name = LanguageText(*nameId_);
  } else {
    info.kind = AccessibleKind::PushButton;
    info.flags.focused = hasFocus && AccessibleFocusedChild() == child;
    if (!DescribeAccessible(child, info)) return false;
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&info.location), 2);
  }
  info.name = Cleaned(info.name);
  info.value = Cleaned(info.value);
  info.description = Cleaned(info.description);
  return true;
}

void RaiseAccessibleFocus(HWND window, long child) {
  ::NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child);
}

void RaiseAccessibleEvent(DWORD event, HWND window, long child) {
  ::NotifyWinEvent(event, window, OBJID_CLIENT, child);
}

CAccessibleSource::CAccessibleSource() { CWnd::AddMessagePreview(&AnswerAccessibilityMessage); }

bool AnswerAccessibilityMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  WatchKeyboardUse();
  if (message == WM_GETOBJECT) {
    // The object id is a 32-bit value, sign-extended or not depending on the sender.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    if (CAccessibleSource::FromHandle(window) == nullptr) return false;
    EnsureComOnThisThread();
    auto* object = new AccessibleObject(window);
    const LRESULT answer = ::LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object));
    object->Release();
    if (answer < 0) return false;  // not marshalled: the system's object instead
    result = answer;
    return true;
  }
  if (message == DefaultActionMessage() && message != 0) {
    result = 0;
    if (!TakeOwnMessage(window, message, wParam, lParam)) return true;
    if (CAccessibleSource* source = CAccessibleSource::FromHandle(window)) {
      source->DoAccessibleDefaultAction(static_cast<long>(wParam));
    }
    return true;
  }
  if (message == WM_SETFOCUS) {
    if (CAccessibleSource* source = CAccessibleSource::FromHandle(window)) {
      RaiseAccessibleFocus(window, source->AccessibleFocusedChild());
    }
  }
  return false;
}
