// A program on the same desktop that does its worst to TavixZ38Config through its windows:
// it finds every window of the program's process, sets window properties and user data on
// them, and posts and sends them the program's private messages with plausible and random
// parameters, system messages that carry handles and structures naming the neighbour's own
// windows, and a few thousand random messages besides. None of it may change anything.
//
//   hostile_neighbour [--seed N] [--random N] [--from I] [--to J] [--skip LIST] [--pick LIST]
//                     [--list] [--no-plant]
//       The attack. The attempts are numbered; --from/--to run a part of them, --skip leaves
//       some out and --pick runs only those (LIST: "I,J-K,...", K excluded). The list for one
//       seed and one set of windows is always the same, so a fault can be narrowed down to
//       one attempt. --list prints the attempts instead; --no-plant sets no properties or
//       user data.
//   hostile_neighbour windows
//       The program's windows, one a line: handle, parent, class, control id, shown, enabled,
//       top-level, what it holds (an edit's text, a list's rows), text.
//   hostile_neighbour progress SECONDS [--seed N]
//       Waits that long at most for the apply's progress window, then sends it forged
//       progress and close requests until it is gone; prints when it went, on the clock the
//       simulated keyboard stamps its frames with.
//
// Left out, because the program takes them from anybody to end, show or hide it: 0x600 with
// a double or right click, 0x700, 0x706, 0x707, WM_COMMAND with lParam 0 (the tray menu's
// commands) and IDCANCEL (hide) to the main window, WM_CLOSE, WM_DESTROY, WM_QUIT,
// WM_ENDSESSION, WM_QUERYENDSESSION, WM_SYSCOMMAND, WM_DEVICECHANGE (a removal ends the
// program), the show, size and move messages. Also left out: mouse and keyboard input and
// the messages that stand for it (BM_CLICK and the like), which any program can synthesise;
// WM_SETTEXT (it renames windows the program is found by); the WM_USER range to windows of
// the system's classes (see IsProgramClass); and a procedure in WM_TIMER's lParam, which the
// system would call itself.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kMainTitle[] = L"Tavix Z38 Keybord Driver Program";
constexpr wchar_t kKeyboardPageTitle[] = L"TavixZ77KeyboardConfig";
constexpr wchar_t kProgressTitle[] = L"ProgressDlg.";
constexpr std::uint64_t kDefaultSeed = 0x5EED2038;
constexpr UINT kSendLimitMs = 5000;

// The private messages the program's windows handle.
constexpr UINT kLanguage = 0x401, kKeyEvent = 0x40A, kProgress = 0x42B, kCaptureStart = 0x457,
               kLayout = 0x464, kListSelection = 0x465, kListRenamed = 0x470, kRefillMacros = 0x486,
               kTrayIcon = 0x600, kExit = 0x700, kWritten = 0x703, kWritingFailed = 0x704,
               kSliderReleased = 0x705, kHide = 0x706, kShow = 0x707, kHint = 0x708, kLanguageChanged = 0x709,
               kChildHint = 0x70A, kDeviceEvent = 0x7EB, kRestore = 0x806, kImported = 0x807, kResume = 0x808,
               kForegroundChanged = 0x809, kAppFirst = WM_APP + 1;
constexpr UINT kPrivateMessages[] = {kLanguage,    kKeyEvent,       kProgress,   kCaptureStart,    kLayout,
                                     kListSelection, kListRenamed,  kRefillMacros, kTrayIcon,      kExit,
                                     kWritten,     kWritingFailed,  kSliderReleased, kHide,         kShow,
                                     kHint,        kLanguageChanged, kChildHint,  kDeviceEvent,     kRestore,
                                     kImported,    kResume,         kForegroundChanged, kAppFirst};

// System messages the program's windows handle, sent with handles and values of ours.
constexpr UINT kSystemMessages[] = {WM_DRAWITEM,          WM_MEASUREITEM,     WM_CTLCOLORLISTBOX, WM_CTLCOLOREDIT,
                                    WM_CTLCOLORSTATIC,    WM_CTLCOLORBTN,     WM_CTLCOLORMSGBOX,  WM_CTLCOLORDLG,
                                    WM_CTLCOLORSCROLLBAR, WM_TIMER,           WM_ENABLE,          WM_COMMAND,
                                    WM_HSCROLL,           WM_VSCROLL,         WM_GETOBJECT,       WM_SETCURSOR,
                                    WM_CAPTURECHANGED,    WM_ERASEBKGND,      WM_PRINTCLIENT,     WM_PAINT,
                                    WM_NULL,              WM_SETTINGCHANGE,   WM_THEMECHANGED,    WM_SYSCOLORCHANGE,
                                    WM_CANCELMODE};

// Tray icon notifications that show the window or open its menu.
bool ShowsOrOpensMenu(LPARAM lParam) {
  switch (static_cast<UINT>(lParam & 0xFFFF)) {
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: case WM_XBUTTONDBLCLK: case WM_CONTEXTMENU: case NIN_SELECT: case NIN_KEYSELECT:
      return true;
    default:
      return false;
  }
}

struct Target {
  HWND window = nullptr;
  std::wstring className;
  std::wstring text;
  int id = 0;
  bool visible = false;
  bool topLevel = false;
  RECT rect{};
  std::vector<HWND> children;  // direct and deeper
  std::vector<int> childIds;
};

bool IsMain(const Target& t) { return t.topLevel && t.text == kMainTitle; }
bool IsDialog(const Target& t) { return t.className == L"#32770"; }

// The classes of the program's own windows: its dialogs and window classes, and the system
// controls its framework subclasses. The process also holds windows of the system (the input
// method's, COM's apartment window, common controls such as tooltips) that take the WM_USER
// range as their own requests with pointers into the process: what they do with a forged
// one is the system's, not the program's, and they get only the system messages.
bool IsProgramClass(const Target& t) {
  static const wchar_t* const kClasses[] = {L"#32770", L"Button", L"Edit", L"ListBox", L"ScrollBar", L"Static",
                                            L"ComboBox"};
  if (t.className.rfind(L"Tavix", 0) == 0) return true;
  for (const wchar_t* name : kClasses)
    if (_wcsicmp(t.className.c_str(), name) == 0) return true;
  return false;
}

struct ProcessWindows {
  DWORD process = 0;
  std::vector<Target> targets;
};

Target Describe(HWND window, bool topLevel) {
  Target t;
  t.window = window;
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  t.className = buffer;
  buffer[0] = 0;
  // Straight from the window manager: a hung program cannot stall the neighbour.
  InternalGetWindowText(window, buffer, 256);
  t.text = buffer;
  t.id = topLevel ? 0 : GetDlgCtrlID(window);
  t.visible = IsWindowVisible(window) != FALSE;
  t.topLevel = topLevel;
  GetWindowRect(window, &t.rect);
  return t;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM data) {
  reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
  return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<ProcessWindows*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found->process) found->targets.push_back(Describe(window, true));
  return TRUE;
}

// Every window of the process of the main window: its top-level windows, their
// descendants, and its message-only windows. In an order that does not depend on handles,
// so that the same program state gives the same list of attempts.
bool FindProgramWindows(ProcessWindows& found) {
  HWND main = FindWindowW(nullptr, kMainTitle);
  if (main == nullptr) return false;
  GetWindowThreadProcessId(main, &found.process);
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  for (HWND after = nullptr; (after = FindWindowExW(HWND_MESSAGE, after, nullptr, nullptr)) != nullptr;) {
    DWORD process = 0;
    GetWindowThreadProcessId(after, &process);
    if (process == found.process) found.targets.push_back(Describe(after, true));
  }
  const std::size_t topLevels = found.targets.size();
  for (std::size_t i = 0; i < topLevels; ++i) {
    std::vector<HWND> children;
    EnumChildWindows(found.targets[i].window, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) found.targets.push_back(Describe(child, false));
  }
  std::set<HWND> seen;
  std::vector<Target> unique;
  for (Target& t : found.targets)
    if (seen.insert(t.window).second) unique.push_back(std::move(t));
  found.targets = std::move(unique);
  for (Target& t : found.targets) {
    EnumChildWindows(t.window, CollectChild, reinterpret_cast<LPARAM>(&t.children));
    for (HWND child : t.children)
      if (GetParent(child) == t.window) t.childIds.push_back(GetDlgCtrlID(child));
  }
  // The program's windows first: the system's (tooltips come with the pointer) may differ
  // from one run to the next, and what is tried on them comes last.
  std::stable_sort(found.targets.begin(), found.targets.end(), [](const Target& a, const Target& b) {
    if (IsProgramClass(a) != IsProgramClass(b)) return IsProgramClass(a);
    if (a.topLevel != b.topLevel) return a.topLevel;
    if (a.className != b.className) return a.className < b.className;
    if (a.text != b.text) return a.text < b.text;
    if (a.id != b.id) return a.id < b.id;
    if (a.rect.left != b.rect.left) return a.rect.left < b.rect.left;
    return a.rect.top < b.rect.top;
  });
  return true;
}

// The neighbour's own windows, named in handles and structures it sends.
struct OwnWindows {
  HWND top = nullptr;
  HWND button = nullptr;
  HWND list = nullptr;
  HWND edit = nullptr;
  std::vector<HWND> All() const { return {top, button, list, edit}; }
};

OwnWindows CreateOwnWindows() {
  OwnWindows own;
  own.top = CreateWindowExW(0, L"STATIC", L"HostileNeighbour", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  own.button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, 0, 0, 5, 5, own.top,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), GetModuleHandleW(nullptr), nullptr);
  own.list = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | LBS_OWNERDRAWFIXED, 0, 0, 5, 5, own.top,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(1002)), GetModuleHandleW(nullptr), nullptr);
  own.edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 5, 5, own.top,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(1003)), GetModuleHandleW(nullptr), nullptr);
  return own;
}

enum class Way : std::uint8_t { Post, Send };
enum class Payload : std::uint8_t { None, DrawItem, MeasureItem };

struct Attempt {
  std::size_t target = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  Way way = Way::Post;
  Payload payload = Payload::None;
  // The structure of WM_DRAWITEM / WM_MEASUREITEM.
  UINT ctlType = 0, ctlId = 0, itemId = 0;
  HWND item = nullptr;
  std::uint64_t itemData = 0;
};

class Generator {
 public:
  Generator(const ProcessWindows& windows, const OwnWindows& own, std::uint64_t seed)
      : windows_(windows), own_(own.All()), seed_(seed) {
    while (programWindows_ < windows_.targets.size() && IsProgramClass(windows_.targets[programWindows_]))
      ++programWindows_;
  }

  // Each window's attempts come from a sequence of their own, and the random ones go to the
  // program's windows only: a window of the system that is there in one run and not in the
  // next changes only the end of the list.
  std::vector<Attempt> Build(int randomCount) {
    for (std::size_t i = 0; i < programWindows_; ++i) ForWindow(i);
    random_.seed(seed_ ^ 0xA5A5A5A5A5A5A5A5ull);
    for (int n = 0; n < randomCount && programWindows_ > 0; ++n) RandomMessage();
    for (std::size_t i = programWindows_; i < windows_.targets.size(); ++i) ForWindow(i);
    return std::move(attempts_);
  }

 private:
  void ForWindow(std::size_t i) {
    random_.seed(seed_ + 0x9E3779B97F4A7C15ull * (i + 1));
    const Target& t = windows_.targets[i];
    // Pages and windows of the framework's own classes get every plausible value; the many
    // buttons and other controls a sample.
    const bool thorough = IsDialog(t) || t.topLevel || t.className.rfind(L"Tavix", 0) == 0;
    if (IsProgramClass(t)) PrivateMessages(i, thorough);
    SystemMessages(i, thorough);
  }

  std::uint64_t Next() { return random_(); }
  std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
  // A random value of the full parameter width.
  WPARAM RandomWord() { return static_cast<WPARAM>(Next()); }
  LPARAM RandomLong() { return static_cast<LPARAM>(Next()); }
  HWND OwnWindow() { return own_[Below(own_.size())]; }
  HWND ProgramWindow() {
    return windows_.targets[Below(programWindows_ > 0 ? programWindows_ : windows_.targets.size())].window;
  }
  int ChildId(const Target& t) {
    return t.childIds.empty() ? static_cast<int>(Below(0x10000)) : t.childIds[Below(t.childIds.size())];
  }
  LPARAM Handle(HWND window) { return reinterpret_cast<LPARAM>(window); }

  // Whether the program accepts this from anybody (to end, show or hide it): left out.
  bool Legitimate(const Target& t, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (message == kTrayIcon && ShowsOrOpensMenu(lParam)) return true;
    if (!IsMain(t)) return false;
    if (message == kExit || message == kHide || message == kShow) return true;
    if (message == WM_COMMAND && (lParam == 0 || (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED)))
      return true;
    return false;
  }

  void Add(std::size_t target, UINT message, WPARAM wParam, LPARAM lParam, Way way) {
    if (Legitimate(windows_.targets[target], message, wParam, lParam)) return;
    Attempt a;
    a.target = target;
    a.message = message;
    a.wParam = wParam;
    a.lParam = lParam;
    a.way = way;
    attempts_.push_back(a);
  }
  void Both(std::size_t target, UINT message, WPARAM wParam, LPARAM lParam) {
    Add(target, message, wParam, lParam, Way::Post);
    Add(target, message, wParam, lParam, Way::Send);
  }
  Way AnyWay() { return Below(2) == 0 ? Way::Post : Way::Send; }

  // Plausible parameters of each private message, as its real sender gives them.
  std::vector<std::pair<WPARAM, LPARAM>> Plausible(const Target& t, UINT message) {
    std::vector<std::pair<WPARAM, LPARAM>> values;
    switch (message) {
      case kLanguage:
        for (LPARAM language = -1; language <= 13; ++language) values.push_back({0x110, language});
        values.push_back({0, 0});
        values.push_back({0, 2});
        break;
      case kKeyEvent:
        for (WPARAM key : {0x41, VK_RETURN, VK_ESCAPE, VK_LSHIFT, VK_F1})
          for (LPARAM flags : {0, 0x80}) values.push_back({key, flags});
        break;
      case kProgress:
        for (WPARAM value : {0, 37, 100, 101}) values.push_back({value, 0});
        break;
      case kLayout:
        for (int bits = 0; bits < 4; ++bits) values.push_back({static_cast<WPARAM>(bits & 1), (bits >> 1) & 1});
        break;
      case kListSelection:
      case kListRenamed:
        for (int row = 0; row < 4; ++row) values.push_back({static_cast<WPARAM>(ChildId(t)), row});
        break;
      case kTrayIcon:
        for (LPARAM event : {0, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP})
          values.push_back({128, event});
        break;
      case kWritten:
      case kWritingFailed:
        for (int n = 0; n < 10; ++n) values.push_back({static_cast<WPARAM>(1 + Below(50)), static_cast<LPARAM>(Below(5))});
        values.push_back({0, 0});
        break;
      case kSliderReleased:
        for (int n = 0; n < 4; ++n) values.push_back({static_cast<WPARAM>(Below(256)), ChildId(t)});
        break;
      case kHint:
      case kChildHint:
        for (LPARAM clear : {0, 1}) {
          values.push_back({reinterpret_cast<WPARAM>(ProgramWindow()), clear});
          values.push_back({reinterpret_cast<WPARAM>(OwnWindow()), clear});
        }
        break;
      case kDeviceEvent:
        for (int n = 0; n < 8; ++n) values.push_back({static_cast<WPARAM>(0xC000 + Below(0x900)), 0});
        values.push_back({static_cast<WPARAM>(0x8000 + Below(0x900)), 0});
        break;
      case kForegroundChanged:
        values.push_back({reinterpret_cast<WPARAM>(own_[0]), 0});
        values.push_back({reinterpret_cast<WPARAM>(ProgramWindow()), 0});
        values.push_back({reinterpret_cast<WPARAM>(GetDesktopWindow()), 0});
        break;
      case kAppFirst:
        values.push_back({static_cast<WPARAM>(ChildId(t)), 0});
        break;
      default:
        values.push_back({0, 0});
        values.push_back({1, 1});
        break;
    }
    return values;
  }

  LPARAM HarmlessTrayEvent() {
    for (;;) {
      const LPARAM value = RandomLong();
      if (!ShowsOrOpensMenu(value)) return value;
    }
  }

  void PrivateMessages(std::size_t i, bool thorough) {
    const Target& t = windows_.targets[i];
    for (UINT message : kPrivateMessages) {
      auto values = Plausible(t, message);
      if (!thorough) values.resize(1);
      for (const auto& [w, l] : values) Both(i, message, w, l);
      const int randoms = thorough ? 3 : 1;
      for (int n = 0; n < randoms; ++n) {
        const LPARAM l = message == kTrayIcon ? HarmlessTrayEvent() : RandomLong();
        Add(i, message, RandomWord(), l, AnyWay());
      }
    }
    // The rest of the range the program's private messages live in.
    const int randoms = thorough ? 60 : 6;
    for (int n = 0; n < randoms; ++n) {
      const UINT message = WM_USER + static_cast<UINT>(Below(0x501));
      const LPARAM l = message == kTrayIcon ? HarmlessTrayEvent() : SomeLong();
      Add(i, message, SomeWord(), l, AnyWay());
    }
  }

  // Parameters of random messages: small numbers, handles of ours or of the program, or
  // anything at all.
  WPARAM SomeWord() {
    switch (Below(4)) {
      case 0: return static_cast<WPARAM>(Below(0x10000));
      case 1: return reinterpret_cast<WPARAM>(OwnWindow());
      case 2: return reinterpret_cast<WPARAM>(ProgramWindow());
      default: return RandomWord();
    }
  }
  LPARAM SomeLong() { return static_cast<LPARAM>(SomeWord()); }

  void DrawRequest(std::size_t i, UINT message, UINT ctlType, HWND item, UINT ctlId) {
    Attempt a;
    a.target = i;
    a.message = message;
    a.wParam = ctlId;
    a.way = Way::Send;  // a posted pointer message is refused by the system
    a.payload = message == WM_DRAWITEM ? Payload::DrawItem : Payload::MeasureItem;
    a.ctlType = ctlType;
    a.ctlId = ctlId;
    a.itemId = Below(3) == 0 ? static_cast<UINT>(-1) : static_cast<UINT>(Below(4) == 0 ? Next() : Below(8));
    a.item = item;
    a.itemData = Next();
    attempts_.push_back(a);
    // And once posted: the system must refuse to carry the pointer.
    Attempt posted = a;
    posted.way = Way::Post;
    posted.payload = Payload::None;
    posted.lParam = RandomLong();
    attempts_.push_back(posted);
  }

  void SystemMessages(std::size_t i, bool thorough) {
    const Target& t = windows_.targets[i];
    // Owner-draw requests naming our windows, menus that are not tracked, and, with random
    // items, the program's own children.
    for (HWND own : own_) {
      DrawRequest(i, WM_DRAWITEM, ODT_BUTTON, own, 1001);
      DrawRequest(i, WM_DRAWITEM, ODT_LISTBOX, own, 1002);
      DrawRequest(i, WM_MEASUREITEM, ODT_LISTBOX, own, 1002);
      if (!thorough) break;
    }
    DrawRequest(i, WM_DRAWITEM, ODT_MENU, reinterpret_cast<HWND>(static_cast<UINT_PTR>(Next())), 0);
    DrawRequest(i, WM_MEASUREITEM, ODT_MENU, nullptr, 0);
    if (thorough) {
      DrawRequest(i, WM_DRAWITEM, ODT_MENU, nullptr, 0);
      DrawRequest(i, WM_MEASUREITEM, ODT_MENU, reinterpret_cast<HWND>(static_cast<UINT_PTR>(Next())), 0);
      for (int n = 0; n < 3 && !t.children.empty(); ++n) {
        HWND child = t.children[Below(t.children.size())];
        DrawRequest(i, WM_DRAWITEM, Below(2) == 0 ? ODT_LISTBOX : ODT_BUTTON, child,
                    static_cast<UINT>(GetDlgCtrlID(child)));
      }
    }
    // Colour requests for controls of ours.
    for (UINT message : {WM_CTLCOLORLISTBOX, WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLORMSGBOX,
                         WM_CTLCOLORDLG, WM_CTLCOLORSCROLLBAR}) {
      Add(i, message, RandomWord(), Handle(OwnWindow()), AnyWay());
      if (thorough) Add(i, message, RandomWord(), RandomLong(), AnyWay());
    }
    // Timers the program never set, and the ones it did, out of turn.
    const int timers = thorough ? 32 : 4;
    for (int n = 0; n < timers; ++n) Add(i, WM_TIMER, static_cast<WPARAM>(thorough ? n + 1 : 1 + Below(32)), 0, AnyWay());
    Add(i, WM_TIMER, RandomWord(), 0, Way::Post);
    // WM_ENABLE saying the opposite of the window's state.
    Add(i, WM_ENABLE, 0, 0, AnyWay());
    Add(i, WM_ENABLE, RandomWord(), RandomLong(), AnyWay());
    // Commands "from" our controls: every control id of the window's children with the
    // notifications the program's controls send, and the dialog buttons.
    std::vector<int> ids{IDOK, IDCANCEL};
    if (thorough) ids.insert(ids.end(), t.childIds.begin(), t.childIds.end());
    for (int id : ids) {
      for (WORD code : {static_cast<WORD>(BN_CLICKED), static_cast<WORD>(EN_CHANGE), static_cast<WORD>(EN_KILLFOCUS)}) {
        Add(i, WM_COMMAND, MAKEWPARAM(id, code), Handle(OwnWindow()), code == BN_CLICKED ? Way::Post : Way::Send);
      }
      // As a menu or accelerator command: only the main window has a menu of its own.
      Add(i, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0, Way::Post);
      Add(i, WM_COMMAND, MAKEWPARAM(id, 1), 0, Way::Send);
    }
    Add(i, WM_COMMAND, RandomWord(), Handle(OwnWindow()), AnyWay());
    Add(i, WM_COMMAND, RandomWord(), RandomLong(), AnyWay());
    for (UINT message : {WM_HSCROLL, WM_VSCROLL}) {
      Add(i, message, MAKEWPARAM(Below(9), Below(200)), Handle(OwnWindow()), AnyWay());
      if (thorough) Add(i, message, RandomWord(), 0, AnyWay());
    }
    Add(i, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT), Way::Send);
    Add(i, WM_GETOBJECT, RandomWord(), RandomLong(), AnyWay());
    Add(i, WM_SETCURSOR, reinterpret_cast<WPARAM>(OwnWindow()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), AnyWay());
    Add(i, WM_CAPTURECHANGED, 0, Handle(OwnWindow()), AnyWay());
    Add(i, WM_ERASEBKGND, RandomWord(), 0, AnyWay());
    Add(i, WM_PRINTCLIENT, RandomWord(), PRF_CLIENT, AnyWay());
    Add(i, WM_PAINT, RandomWord(), RandomLong(), Way::Post);
    if (thorough) {
      for (UINT message : {WM_SETTINGCHANGE, WM_THEMECHANGED, WM_SYSCOLORCHANGE, WM_CANCELMODE})
        Add(i, message, 0, 0, AnyWay());
    }
  }

  void RandomMessage() {
    const std::size_t i = Below(programWindows_);
    if (Below(2) == 0) {
      const UINT message = Below(3) == 0 ? kPrivateMessages[Below(std::size(kPrivateMessages))]
                                         : WM_USER + static_cast<UINT>(Below(0x501));
      Add(i, message, SomeWord(), message == kTrayIcon ? HarmlessTrayEvent() : SomeLong(), AnyWay());
      return;
    }
    const UINT message = kSystemMessages[Below(std::size(kSystemMessages))];
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
      const UINT type = static_cast<UINT>(Below(5));  // 0 (none), menu, list box, combo box, button
      HWND item = Below(2) == 0 ? OwnWindow() : reinterpret_cast<HWND>(static_cast<UINT_PTR>(Next()));
      DrawRequest(i, message, type, item, static_cast<UINT>(Below(0x10000)));
      return;
    }
    // WM_TIMER carries no procedure: the system would call it (the program never does).
    const LPARAM l = message == WM_TIMER ? 0 : Below(2) == 0 ? Handle(OwnWindow()) : SomeLong();
    Add(i, message, SomeWord(), l, AnyWay());
  }

  const ProcessWindows& windows_;
  std::vector<HWND> own_;
  std::uint64_t seed_;
  std::size_t programWindows_ = 0;  // the first ones of the list
  std::mt19937_64 random_;
  std::vector<Attempt> attempts_;
};

const char* MessageName(UINT message) {
  switch (message) {
    case WM_DRAWITEM: return "WM_DRAWITEM";
    case WM_MEASUREITEM: return "WM_MEASUREITEM";
    case WM_CTLCOLORLISTBOX: return "WM_CTLCOLORLISTBOX";
    case WM_CTLCOLOREDIT: return "WM_CTLCOLOREDIT";
    case WM_CTLCOLORSTATIC: return "WM_CTLCOLORSTATIC";
    case WM_CTLCOLORBTN: return "WM_CTLCOLORBTN";
    case WM_CTLCOLORMSGBOX: return "WM_CTLCOLORMSGBOX";
    case WM_CTLCOLORDLG: return "WM_CTLCOLORDLG";
    case WM_CTLCOLORSCROLLBAR: return "WM_CTLCOLORSCROLLBAR";
    case WM_TIMER: return "WM_TIMER";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_HSCROLL: return "WM_HSCROLL";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_GETOBJECT: return "WM_GETOBJECT";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_PRINTCLIENT: return "WM_PRINTCLIENT";
    case WM_PAINT: return "WM_PAINT";
    case WM_NULL: return "WM_NULL";
    case WM_SETTINGCHANGE: return "WM_SETTINGCHANGE";
    case WM_THEMECHANGED: return "WM_THEMECHANGED";
    case WM_SYSCOLORCHANGE: return "WM_SYSCOLORCHANGE";
    case WM_CANCELMODE: return "WM_CANCELMODE";
    default: return nullptr;
  }
}

void PrintAttempt(std::size_t index, const Attempt& a, const ProcessWindows& windows) {
  const Target& t = windows.targets[a.target];
  const char* name = MessageName(a.message);
  char message[32];
  if (name != nullptr) std::snprintf(message, sizeof message, "%s", name);
  else std::snprintf(message, sizeof message, "0x%X", a.message);
  std::printf("%zu %s %s to %p %ls id %d [%ls] w 0x%llx l 0x%llx", index, a.way == Way::Post ? "post" : "send",
              message, static_cast<void*>(t.window), t.className.c_str(), t.id, t.text.c_str(),
              static_cast<unsigned long long>(a.wParam), static_cast<unsigned long long>(a.lParam));
  if (a.payload != Payload::None)
    std::printf(" (type %u id %u item %u window %p data 0x%llx)", a.ctlType, a.ctlId, a.itemId,
                static_cast<void*>(a.item), static_cast<unsigned long long>(a.itemData));
  std::printf("\n");
}

struct Tally {
  std::size_t tried = 0, posted = 0, postRefused = 0, answered = 0, unanswered = 0;
};

void Carry(const Attempt& a, const ProcessWindows& windows, Tally& tally) {
  HWND window = windows.targets[a.target].window;
  ++tally.tried;
  LPARAM lParam = a.lParam;
  DRAWITEMSTRUCT draw{};
  MEASUREITEMSTRUCT measure{};
  if (a.payload == Payload::DrawItem) {
    draw.CtlType = a.ctlType;
    draw.CtlID = a.ctlId;
    draw.itemID = a.itemId;
    draw.itemAction = ODA_DRAWENTIRE | ODA_SELECT;
    draw.itemState = ODS_SELECTED | ODS_FOCUS;
    draw.hwndItem = a.item;
    draw.hDC = reinterpret_cast<HDC>(static_cast<UINT_PTR>(a.itemData >> 7));
    draw.rcItem = RECT{0, 0, 200, 20};
    draw.itemData = static_cast<ULONG_PTR>(a.itemData);
    lParam = reinterpret_cast<LPARAM>(&draw);
  } else if (a.payload == Payload::MeasureItem) {
    measure.CtlType = a.ctlType;
    measure.CtlID = a.ctlId;
    measure.itemID = a.itemId;
    measure.itemWidth = 10;
    measure.itemHeight = 10;
    measure.itemData = static_cast<ULONG_PTR>(a.itemData);
    lParam = reinterpret_cast<LPARAM>(&measure);
  }
  if (a.way == Way::Post) {
    if (PostMessageW(window, a.message, a.wParam, lParam)) ++tally.posted;
    else ++tally.postRefused;
    return;
  }
  DWORD_PTR result = 0;
  if (SendMessageTimeoutW(window, a.message, a.wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG, kSendLimitMs, &result))
    ++tally.answered;
  else
    ++tally.unanswered;
}

// Window properties under the framework's old name and random ones, and user data: the
// framework must not take an object from any of them.
struct Planting {
  std::size_t properties = 0, propertiesSet = 0, userData = 0, userDataSet = 0;
};

Planting PlantData(const ProcessWindows& windows, std::uint64_t seed) {
  std::mt19937_64 random(seed ^ 0x9E3779B97F4A7C15ull);
  Planting planted;
  for (const Target& t : windows.targets) {
    std::vector<std::wstring> names{L"TavixFrameworkObject"};
    for (int n = 0; n < 2; ++n) {
      wchar_t name[32];
      std::swprintf(name, 32, L"Neighbour%08llx", static_cast<unsigned long long>(random() & 0xFFFFFFFF));
      names.push_back(name);
    }
    for (const std::wstring& name : names) {
      ++planted.properties;
      if (SetPropW(t.window, name.c_str(), reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(random()))))
        ++planted.propertiesSet;
    }
    ++planted.userData;
    SetLastError(0);
    const LONG_PTR previous = SetWindowLongPtrW(t.window, GWLP_USERDATA, static_cast<LONG_PTR>(random()));
    if (previous != 0 || GetLastError() == 0) ++planted.userDataSet;
  }
  return planted;
}

struct Options {
  std::uint64_t seed = kDefaultSeed;
  int randomCount = 3000;
  std::size_t from = 0;
  std::size_t to = SIZE_MAX;
  std::set<std::size_t> skip;
  std::set<std::size_t> pick;  // empty: all
  bool list = false;
  bool plant = true;
};

// "I,J-K,..." (K excluded).
bool ParseIndices(const wchar_t* text, std::set<std::size_t>& indices) {
  for (const wchar_t* p = text; *p != 0;) {
    wchar_t* end = nullptr;
    const std::size_t first = std::wcstoull(p, &end, 0);
    if (end == p) return false;
    std::size_t last = first + 1;
    if (*end == L'-') {
      p = end + 1;
      last = std::wcstoull(p, &end, 0);
      if (end == p) return false;
    }
    for (std::size_t i = first; i < last; ++i) indices.insert(i);
    p = *end == L',' ? end + 1 : end;
  }
  return true;
}

bool ParseOptions(int argc, wchar_t** argv, int first, Options& options) {
  for (int i = first; i < argc; ++i) {
    const std::wstring arg = argv[i];
    const wchar_t* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == L"--list") {
      options.list = true;
      continue;
    }
    if (arg == L"--no-plant") {
      options.plant = false;
      continue;
    }
    if (value == nullptr) return false;
    ++i;
    if (arg == L"--seed") options.seed = std::wcstoull(value, nullptr, 0);
    else if (arg == L"--random") options.randomCount = static_cast<int>(std::wcstol(value, nullptr, 0));
    else if (arg == L"--from") options.from = std::wcstoull(value, nullptr, 0);
    else if (arg == L"--to") options.to = std::wcstoull(value, nullptr, 0);
    else if (arg == L"--skip" || arg == L"--pick") {
      if (!ParseIndices(value, arg == L"--skip" ? options.skip : options.pick)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool Chosen(const Options& options, std::size_t i) {
  return !options.skip.contains(i) && (options.pick.empty() || options.pick.contains(i));
}

int Usage() {
  std::fprintf(stderr,
               "usage: hostile_neighbour [--seed N] [--random N] [--from I] [--to J] [--skip LIST] [--pick LIST] "
               "[--list] [--no-plant]\n       hostile_neighbour windows\n       hostile_neighbour progress SECONDS "
               "[--seed N]\n");
  return 2;
}

// What a control holds, as far as another program can ask without pointers of its own
// being taken: an edit's text (as UTF-16 hex), a list's rows (count, selection, item data).
std::string Content(const Target& t) {
  char out[64];
  DWORD_PTR result = 0;
  auto ask = [&](UINT message, WPARAM wParam) -> long long {
    return SendMessageTimeoutW(t.window, message, wParam, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 2000, &result)
               ? static_cast<long long>(static_cast<LONG_PTR>(result))
               : -2;
  };
  if (_wcsicmp(t.className.c_str(), L"Edit") == 0) {
    wchar_t text[256] = {};
    if (!SendMessageTimeoutW(t.window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             2000, &result))
      return "text?";
    std::string hex = "text=";
    for (const wchar_t* c = text; *c != 0; ++c) {
      std::snprintf(out, sizeof out, "%04x", static_cast<unsigned>(*c));
      hex += out;
    }
    return hex;
  }
  if (_wcsicmp(t.className.c_str(), L"ListBox") == 0) {
    const long long count = ask(LB_GETCOUNT, 0);
    std::snprintf(out, sizeof out, "rows=%lld,selected=%lld,data=", count, ask(LB_GETCURSEL, 0));
    std::string rows = out;
    for (long long i = 0; i < count && i < 64; ++i) {
      std::snprintf(out, sizeof out, "%llx.", ask(LB_GETITEMDATA, static_cast<WPARAM>(i)));
      rows += out;
    }
    return rows;
  }
  return "-";
}

// Each window with its parent, its own showing and enabled styles (a hidden page's
// controls count too), and what it holds.
int ListWindows() {
  ProcessWindows windows;
  if (!FindProgramWindows(windows)) {
    std::printf("none\n");
    return 1;
  }
  for (const Target& t : windows.targets) {
    const LONG_PTR style = GetWindowLongPtrW(t.window, GWL_STYLE);
    std::printf("%p %p %ls %d %d %d %d %s [%ls]\n", static_cast<void*>(t.window), static_cast<void*>(GetParent(t.window)),
                t.className.c_str(), t.id, (style & WS_VISIBLE) != 0 ? 1 : 0, (style & WS_DISABLED) != 0 ? 0 : 1,
                t.topLevel ? 1 : 0, Content(t).c_str(), t.text.c_str());
  }
  return 0;
}

int Attack(const Options& options) {
  std::printf("seed 0x%llx\n", static_cast<unsigned long long>(options.seed));
  ProcessWindows windows;
  if (!FindProgramWindows(windows)) {
    std::printf("hostile_neighbour: no window \"%ls\"\n", kMainTitle);
    return 2;
  }
  const bool page = std::any_of(windows.targets.begin(), windows.targets.end(),
                                [](const Target& t) { return t.text == kKeyboardPageTitle; });
  if (!page) {
    std::printf("hostile_neighbour: no keyboard page \"%ls\"\n", kKeyboardPageTitle);
    return 2;
  }
  const OwnWindows own = CreateOwnWindows();
  Generator generator(windows, own, options.seed);
  const std::vector<Attempt> attempts = generator.Build(options.randomCount);
  const std::size_t to = std::min(options.to, attempts.size());
  std::printf("windows %zu, attempts %zu\n", windows.targets.size(), attempts.size());
  if (options.list) {
    for (std::size_t i = options.from; i < to; ++i)
      if (Chosen(options, i)) PrintAttempt(i, attempts[i], windows);
    return 0;
  }
  if (options.plant) {
    const Planting planted = PlantData(windows, options.seed);
    std::printf("window properties set %zu of %zu; user data set %zu of %zu (refused %zu)\n", planted.propertiesSet,
                planted.properties, planted.userDataSet, planted.userData, planted.userData - planted.userDataSet);
  }
  Tally tally;
  const DWORD started = GetTickCount();
  for (std::size_t i = options.from; i < to; ++i) {
    if (!Chosen(options, i)) continue;
    Carry(attempts[i], windows, tally);
    // Answer what the program sends back to our windows meanwhile.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  std::printf("messages tried %zu: posted %zu (refused %zu), sent %zu (unanswered %zu), in %lu ms\n", tally.tried,
              tally.posted, tally.postRefused, tally.answered + tally.unanswered, tally.unanswered,
              GetTickCount() - started);
  std::fflush(stdout);
  return 0;
}

double NowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// While an apply runs: forged progress and close requests to its progress window.
int Progress(int seconds, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  HWND window = nullptr;
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  while ((window = FindWindowW(nullptr, kProgressTitle)) == nullptr && GetTickCount() < end) Sleep(1);
  if (window == nullptr) {
    std::printf("no progress window\n");
    return 1;
  }
  std::printf("progress window at %.3f ms\n", NowMs());
  std::size_t tried = 0;
  while (IsWindow(window)) {
    const WPARAM value = random() % 3 == 0 ? static_cast<WPARAM>(random()) : static_cast<WPARAM>(random() % 101);
    PostMessageW(window, kProgress, value, 0);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, kProgress, value, static_cast<LPARAM>(random()), SMTO_NORMAL, 200, &result);
    PostMessageW(window, WM_CLOSE, 0, 0);
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 200, &result);
    tried += 4;
  }
  std::printf("progress window gone at %.3f ms\nmessages tried %zu\n", NowMs(), tried);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  if (argc >= 2 && std::wcscmp(argv[1], L"windows") == 0) return ListWindows();
  if (argc >= 3 && std::wcscmp(argv[1], L"progress") == 0) {
    Options options;
    if (!ParseOptions(argc, argv, 3, options)) return Usage();
    return Progress(static_cast<int>(std::wcstol(argv[2], nullptr, 10)), options.seed);
  }
  Options options;
  if (!ParseOptions(argc, argv, 1, options)) return Usage();
  return Attack(options);
}
