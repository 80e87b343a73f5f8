// A screen reader's view of the configuration program, read from another process through
// MSAA, as the end-to-end tests need it:
//   access_probe walk TITLE [S]   the elements of the top-level window of that title (waiting
//                                 up to S seconds for it to show)
//   access_probe popups TITLE     the same for every visible untitled top-level window of
//                                 that window's process (popup lists, the tray menu)
//   access_probe events SECONDS   the focus events (EVENT_OBJECT_FOCUS) raised meanwhile by any
//                                 process, one line each: focus ROLE NAME X,Y,W,H
//
// A walk prints every element it reaches, one line each (tab-separated):
//   el DEPTH ROLE STATE X,Y,W,H FLAGS NAME DEFAULT-ACTION VALUE
// FLAGS: i takes input, n named (non-empty name of valid text), v visible, f focused; texts
// are written as UTF-8 with tabs, control characters and unpaired surrogates escaped as
// \uXXXX (the default action only where it decides whether the element takes input, the
// value only of push buttons and sliders). Then the figure a test asserts on:
//   window TITLE: named input elements N / input elements M
// followed by a line for every visible input element that is nameless, has an invalid name
// or reports the role "client". "unread HRESULT" lines tell of elements an object listed but
// could not describe.
//
// The root of a walk is the window's own client object: it is the window (its name is the
// title), not a control, so it is listed but not counted.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kMaxDepth = 24;
constexpr int kMaxElements = 4000;

struct Element {
  int depth = 0;
  long role = 0;
  std::wstring roleText;
  long state = 0;
  long x = 0, y = 0, w = 0, h = 0;
  std::wstring name;
  bool hasName = false;
  std::wstring action;
  std::wstring value;
  bool visible = true;
  bool input = false;
};

std::wstring Take(BSTR text) {
  std::wstring result = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return result;
}

// What a screen reader could not read aloud: C0/C1 controls, unpaired surrogates, the
// replacement character (a decoding that failed) and the non-characters.
bool ValidText(const std::wstring& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD || c == 0xFFFE || c == 0xFFFF) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool Blank(const std::wstring& text) {
  for (wchar_t c : text)
    if (c != L' ' && c != 0xA0 && c != L'\t') return false;
  return true;
}

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = text[i];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (paired) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
               code == L'\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", code);
      out += escaped;
      continue;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::wstring RoleText(long role) {
  wchar_t text[128] = {};
  GetRoleTextW(static_cast<DWORD>(role), text, 128);
  return text;
}

bool TakesInput(const Element& e) {
  if (e.state & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE)) return true;
  if (!e.action.empty()) return true;
  switch (e.role) {
    case ROLE_SYSTEM_PUSHBUTTON:
    case ROLE_SYSTEM_CHECKBUTTON:
    case ROLE_SYSTEM_RADIOBUTTON:
    case ROLE_SYSTEM_TEXT:
    case ROLE_SYSTEM_LISTITEM:
    case ROLE_SYSTEM_PAGETAB:
    case ROLE_SYSTEM_SLIDER:
    case ROLE_SYSTEM_MENUITEM:
    case ROLE_SYSTEM_COMBOBOX:
    case ROLE_SYSTEM_LIST:
    case ROLE_SYSTEM_OUTLINEITEM:
    case ROLE_SYSTEM_SPINBUTTON:
    case ROLE_SYSTEM_BUTTONMENU:
    case ROLE_SYSTEM_BUTTONDROPDOWN:
    case ROLE_SYSTEM_LINK:
    case ROLE_SYSTEM_HOTKEYFIELD:
    case ROLE_SYSTEM_SCROLLBAR:
      return true;
    default:
      return false;
  }
}

class Walker {
 public:
  std::vector<Element> elements;
  std::vector<HRESULT> unread;  // what objects answered that could not tell an element's role

  void Walk(IAccessible* root, HWND window) {
    windows_.insert(window);
    Visit(root, CHILDID_SELF, 0, true, window, true);
  }

 private:
  std::set<IUnknown*> seen_;
  std::set<HWND> windows_;

  // False when the object does not know the element (no role).
  bool Read(IAccessible* acc, long child, int depth, bool parentVisible, Element& e) {
    e.depth = depth;
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    VARIANT value;
    VariantInit(&value);
    const HRESULT roleResult = acc->get_accRole(id, &value);
    if (FAILED(roleResult)) {
      unread.push_back(roleResult);
      return false;
    }
    if (value.vt == VT_I4) {
      e.role = value.lVal;
      e.roleText = RoleText(e.role);
    } else if (value.vt == VT_BSTR) {
      e.roleText = std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
    }
    VariantClear(&value);
    if (SUCCEEDED(acc->get_accState(id, &value)) && value.vt == VT_I4) e.state = value.lVal;
    VariantClear(&value);
    BSTR text = nullptr;
    if (acc->get_accName(id, &text) == S_OK && text != nullptr) e.hasName = true;
    e.name = Take(text);
    if (FAILED(acc->accLocation(&e.x, &e.y, &e.w, &e.h, id))) e.x = e.y = e.w = e.h = 0;
    e.visible = parentVisible && !(e.state & STATE_SYSTEM_INVISIBLE);
    e.input = TakesInput(e);
    // Every question is a round trip to the program: the default action is asked only where
    // it decides whether the element takes input, the value only of the keys and sliders.
    text = nullptr;
    if (!e.input && acc->get_accDefaultAction(id, &text) == S_OK) e.action = Take(text);
    else SysFreeString(text);
    e.input = e.input || !e.action.empty();
    text = nullptr;
    if ((e.role == ROLE_SYSTEM_PUSHBUTTON || e.role == ROLE_SYSTEM_SLIDER) && acc->get_accValue(id, &text) == S_OK)
      e.value = Take(text);
    else SysFreeString(text);
    return true;
  }

  static IAccessible* ClientObject(HWND window) {
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&client))))
      return nullptr;
    return client;
  }

  static bool IsWindowObject(IAccessible* acc) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const bool window = SUCCEEDED(acc->get_accRole(id, &role)) && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_WINDOW;
    VariantClear(&role);
    return window;
  }

  // An object a parent reports: one that belongs to another window (a child window's window
  // or client object) is read through that window's client object, where its controls are
  // (Wine's window objects answer no role); anything else is an element of the same window.
  void VisitObject(IAccessible* childAcc, int depth, bool visible, HWND window) {
    HWND own = nullptr;
    if (FAILED(WindowFromAccessibleObject(childAcc, &own))) own = nullptr;
    if (own != nullptr && own != window) {
      if (!windows_.insert(own).second) return;
      if (IAccessible* client = ClientObject(own)) {
        Visit(client, CHILDID_SELF, depth, visible && IsWindowVisible(own), own, true);
        client->Release();
      }
      return;
    }
    Visit(childAcc, CHILDID_SELF, depth, visible, window, false);
  }

  void Visit(IAccessible* acc, long child, int depth, bool parentVisible, HWND window, bool isClient) {
    if (static_cast<int>(elements.size()) >= kMaxElements) return;
    Element element;
    if (!Read(acc, child, depth, parentVisible, element)) return;
    elements.push_back(element);
    // Below a hidden element nothing shows (the pages of the other tabs): not read, which
    // also keeps a walk short, every question being a round trip to the program.
    if (child != CHILDID_SELF || depth >= kMaxDepth || !element.visible) return;
    const bool visible = element.visible;
    IUnknown* identity = nullptr;
    if (SUCCEEDED(acc->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) {
      const bool first = seen_.insert(identity).second;  // kept referenced: the set compares addresses
      if (!first) {
        identity->Release();
        return;
      }
    }
    long count = 0;
    if (FAILED(acc->get_accChildCount(&count))) count = 0;
    if (count > kMaxElements) count = kMaxElements;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    for (auto& v : children) VariantInit(&v);
    long got = 0;
    if (count > 0 && FAILED(AccessibleChildren(acc, 0, count, children.data(), &got))) {
      // Some objects answer only child by child.
      got = 0;
      for (long i = 1; i <= count; ++i) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = i;
        IDispatch* dispatch = nullptr;
        VARIANT& slot = children[static_cast<std::size_t>(got++)];
        if (acc->get_accChild(id, &dispatch) == S_OK && dispatch != nullptr) {
          slot.vt = VT_DISPATCH;
          slot.pdispVal = dispatch;
        } else {
          slot.vt = VT_I4;
          slot.lVal = i;
        }
      }
    }
    for (long i = 0; i < got; ++i) {
      VARIANT& v = children[static_cast<std::size_t>(i)];
      if (v.vt == VT_I4) {
        Visit(acc, v.lVal, depth + 1, visible, window, false);
      } else if (v.vt == VT_DISPATCH && v.pdispVal != nullptr) {
        IAccessible* childAcc = nullptr;
        if (SUCCEEDED(v.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&childAcc)))) {
          VisitObject(childAcc, depth + 1, visible, window);
          childAcc->Release();
        }
      }
      VariantClear(&v);
    }
    // Child windows the object did not report (the system's client object of a plain window
    // reports them as numbers it cannot describe) are read through their own objects.
    if (!isClient || window == nullptr) return;
    for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!windows_.insert(c).second) continue;
      if (IAccessible* client = ClientObject(c)) {
        Visit(client, CHILDID_SELF, depth + 1, visible && IsWindowVisible(c), c, true);
        client->Release();
      }
    }
  }
};

bool Counted(const Element& e) { return e.depth > 0 && e.visible && e.input; }
bool Good(const Element& e) { return e.role != ROLE_SYSTEM_CLIENT && !Blank(e.name) && ValidText(e.name); }

std::string Flags(const Element& e) {
  std::string flags;
  if (e.input) flags += 'i';
  if (!Blank(e.name) && ValidText(e.name)) flags += 'n';
  if (e.visible) flags += 'v';
  if (e.state & STATE_SYSTEM_FOCUSED) flags += 'f';
  return flags.empty() ? "-" : flags;
}

int WalkWindow(HWND window, const std::wstring& label) {
  IAccessible* root = nullptr;
  const HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                reinterpret_cast<void**>(&root));
  if (FAILED(hr) || root == nullptr) {
    std::printf("window %s: no accessible object (0x%08lx)\n", Utf8(label).c_str(), static_cast<unsigned long>(hr));
    return 1;
  }
  Walker walker;
  walker.Walk(root, window);
  root->Release();
  int inputs = 0, named = 0;
  for (const Element& e : walker.elements) {
    std::printf("el\t%d\t%s\t%08lx\t%ld,%ld,%ld,%ld\t%s\t%s\t%s\t%s\n", e.depth, Utf8(e.roleText).c_str(),
                static_cast<unsigned long>(e.state), e.x, e.y, e.w, e.h, Flags(e).c_str(), Utf8(e.name).c_str(),
                Utf8(e.action).c_str(), Utf8(e.value).c_str());
    if (!Counted(e)) continue;
    ++inputs;
    if (Good(e)) ++named;
  }
  for (HRESULT hr : walker.unread) std::printf("unread\t%08lx\n", static_cast<unsigned long>(hr));
  std::printf("window %s: named input elements %d / input elements %d\n", Utf8(label).c_str(), named, inputs);
  for (const Element& e : walker.elements) {
    if (!Counted(e) || Good(e)) continue;
    const char* fault = e.role == ROLE_SYSTEM_CLIENT ? "role client" : Blank(e.name) ? "no name" : "invalid name";
    std::printf("  %s: %s at %ld,%ld,%ld,%ld [%s]\n", fault, Utf8(e.roleText).c_str(), e.x, e.y, e.w, e.h,
                Utf8(e.name).c_str());
  }
  return 0;
}

struct Search {
  const wchar_t* title;
  DWORD process;
  std::vector<HWND> found;
};

BOOL CALLBACK ByTitle(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  if (std::wcscmp(text, s->title) == 0) s->found.push_back(window);
  return TRUE;
}

BOOL CALLBACK Untitled(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  RECT r{};
  GetWindowRect(window, &r);
  if (process == s->process && IsWindowVisible(window) && GetWindowTextLengthW(window) == 0 && r.right - r.left > 1 &&
      r.bottom - r.top > 1)
    s->found.push_back(window);
  return TRUE;
}

HWND FindTitled(const wchar_t* title) {
  Search search{title, 0, {}};
  EnumWindows(ByTitle, reinterpret_cast<LPARAM>(&search));
  for (HWND w : search.found)
    if (IsWindowVisible(w)) return w;
  return search.found.empty() ? nullptr : search.found.front();
}

// Waiting inside the probe catches a short-lived window (the progress of an apply) at once.
int Walk(const wchar_t* title, double waitSeconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(waitSeconds * 1000);
  HWND window = FindTitled(title);
  while ((window == nullptr || !IsWindowVisible(window)) && GetTickCount64() < end) {
    Sleep(10);
    window = FindTitled(title);
  }
  if (window == nullptr) {
    std::printf("window %s: none\n", Utf8(title).c_str());
    return 1;
  }
  return WalkWindow(window, title);
}

int Popups(const wchar_t* title) {
  HWND owner = FindTitled(title);
  if (owner == nullptr) {
    std::printf("window %s: none\n", Utf8(title).c_str());
    return 1;
  }
  Search search{L"", 0, {}};
  GetWindowThreadProcessId(owner, &search.process);
  EnumWindows(Untitled, reinterpret_cast<LPARAM>(&search));
  int failures = 0;
  for (HWND popup : search.found) {
    wchar_t className[64] = {};
    GetClassNameW(popup, className, 64);
    RECT r{};
    GetWindowRect(popup, &r);
    wchar_t label[160];
    std::swprintf(label, 160, L"popup %ls %ldx%ld+%ld+%ld", className, r.right - r.left, r.bottom - r.top, r.left,
                  r.top);
    failures += WalkWindow(popup, label);
  }
  std::printf("popups %zu\n", search.found.size());
  return failures == 0 ? 0 : 1;
}

void CALLBACK OnFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  IAccessible* acc = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &acc, &id)) ||
      acc == nullptr) {
    std::printf("focus\t?\t\t0,0,0,0\n");
    std::fflush(stdout);
    return;
  }
  VARIANT role;
  VariantInit(&role);
  std::wstring roleText;
  if (SUCCEEDED(acc->get_accRole(id, &role)) && role.vt == VT_I4) roleText = RoleText(role.lVal);
  VariantClear(&role);
  BSTR name = nullptr;
  acc->get_accName(id, &name);
  long x = 0, y = 0, w = 0, h = 0;
  if (FAILED(acc->accLocation(&x, &y, &w, &h, id))) x = y = w = h = 0;
  std::printf("focus\t%s\t%s\t%ld,%ld,%ld,%ld\n", Utf8(roleText).c_str(), Utf8(Take(name)).c_str(), x, y, w, h);
  std::fflush(stdout);
  VariantClear(&id);
  acc->Release();
}

int Events(double seconds) {
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocus, 0, 0,
                                       WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (hook == nullptr) return 1;
  std::printf("listening\n");
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  while (GetTickCount64() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
  int result = 2;
  if (command == L"walk" && argc > 2) result = Walk(argv[2], argc > 3 ? std::wcstod(argv[3], nullptr) : 0.0);
  else if (command == L"popups" && argc > 2) result = Popups(argv[2]);
  else if (command == L"events" && argc > 2) result = Events(std::wcstod(argv[2], nullptr));
  else std::fprintf(stderr, "usage: access_probe walk TITLE [SECONDS] | popups TITLE | events SECONDS\n");
  std::fflush(stdout);
  CoUninitialize();
  return result;
}
