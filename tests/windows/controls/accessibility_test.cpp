// The skinned controls as a screen reader sees them: read through the system's
// AccessibleObjectFromWindow (the same way a reader in another process starts), and worked
// with the keyboard.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "controls/bitmap_button.h"
#include "controls/list_box_ex.h"
#include "controls/popup.h"
#include "controls/region_button.h"
#include "controls/tray_menu.h"
#include "framework/accessible.h"
#include "framework/focus_ring.h"
#include "i18n/text_table.h"
#include "window_test_support.h"

namespace {

constexpr RECT kButtonRect{20, 10, 84, 40};

// A reader's view of one window: its object, released at the end.
class Reader {
 public:
  explicit Reader(HWND window) {
    void* object = nullptr;
    result = ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible, &object);
    accessible = static_cast<IAccessible*>(object);
  }
  ~Reader() {
    if (accessible != nullptr) accessible->Release();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  static VARIANT Child(long id) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }
  long Role(long child = CHILDID_SELF) const {
    VARIANT role;
    ::VariantInit(&role);
    if (FAILED(accessible->get_accRole(Child(child), &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
  }
  long State(long child = CHILDID_SELF) const {
    VARIANT state;
    ::VariantInit(&state);
    if (FAILED(accessible->get_accState(Child(child), &state)) || state.vt != VT_I4) return -1;
    return state.lVal;
  }
  using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
  std::wstring Text(Getter getter, long child = CHILDID_SELF) const {
    BSTR text = nullptr;
    if (FAILED((accessible->*getter)(Child(child), &text)) || text == nullptr) return L"";
    std::wstring copy(text, ::SysStringLen(text));
    ::SysFreeString(text);
    return copy;
  }
  std::wstring Name(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accName, child); }
  std::wstring Value(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accValue, child); }
  std::wstring Action(long child = CHILDID_SELF) const { return Text(&IAccessible::get_accDefaultAction, child); }
  long ChildCount() const {
    long count = -1;
    accessible->get_accChildCount(&count);
    return count;
  }
  RECT Location(long child = CHILDID_SELF) const {
    long x = 0, y = 0, w = 0, h = 0;
    accessible->accLocation(&x, &y, &w, &h, Child(child));
    return RECT{x, y, x + w, y + h};
  }

  HRESULT result;
  IAccessible* accessible = nullptr;
};

// Focus events this thread's windows raise, as a reader out of process receives them.
class FocusEvents {
 public:
  FocusEvents() {
    current_ = this;
    hook_ = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &FocusEvents::Receive, 0, 0,
                              WINEVENT_OUTOFCONTEXT);
  }
  ~FocusEvents() {
    if (hook_ != nullptr) ::UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  FocusEvents(const FocusEvents&) = delete;
  FocusEvents& operator=(const FocusEvents&) = delete;

  struct Event {
    HWND window;
    long object;
    long child;
  };
  // Waits until an event for the window arrived (or a second has gone).
  std::vector<Event> For(HWND window) {
    std::vector<Event> found;
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 1000) {
      test::PumpFor(20);
      found.clear();
      for (const Event& e : events) {
        if (e.window == window) found.push_back(e);
      }
      if (!found.empty()) break;
    }
    return found;
  }
  std::vector<Event> events;

 private:
  static void CALLBACK Receive(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (current_ != nullptr) current_->events.push_back({window, object, child});
  }
  static inline FocusEvents* current_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

struct Accessibility : ::testing::Test {
  void SetUp() override {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ShowFocusRings(false);
  }
  void TearDown() override { ShowFocusRings(false); }
  test::HostWindow& host = test::SharedHost();
};

TEST_F(Accessibility, ACaptionedButtonIsAPushButtonNamedByItsCaption) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  button.SetCaption(L"Apply", 0, 0);
  test::Pump();
  Reader reader(button.m_hWnd);
  ASSERT_EQ(reader.result, S_OK);
  ASSERT_NE(reader.accessible, nullptr);
  EXPECT_EQ(reader.Role(), ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(reader.Name(), L"Apply");
  EXPECT_EQ(reader.Action(), L"Press");
  EXPECT_EQ(reader.State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE), STATE_SYSTEM_FOCUSABLE);
  // Where the button is on the screen.
  RECT screen = kButtonRect;
  ::MapWindowPoints(host.m_hWnd, nullptr, reinterpret_cast<POINT*>(&screen), 2);
  EXPECT_TRUE(::EqualRect(&screen, &static_cast<const RECT&>(reader.Location())));

  ::SetFocus(button.m_hWnd);
  EXPECT_NE(reader.State() & STATE_SYSTEM_FOCUSED, 0);
  button.EnableWindow(false);
  EXPECT_EQ(reader.State() & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE), STATE_SYSTEM_UNAVAILABLE);
  button.EnableWindow(true);
  button.ShowWindow(SW_HIDE);
  EXPECT_NE(reader.State() & STATE_SYSTEM_INVISIBLE, 0);
}

TEST_F(Accessibility, TheDefaultActionDoesWhatAClickDoes) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1002));
  button.SetCaption(L"Apply", 0, 0);
  test::Pump();
  host.received.clear();
  Reader reader(button.m_hWnd);
  ASSERT_NE(reader.accessible, nullptr);
  EXPECT_EQ(reader.accessible->accDoDefaultAction(Reader::Child(CHILDID_SELF)), S_OK);
  const auto commands = host.Take(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(1002, BN_CLICKED));
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(button.m_hWnd));

  // A disabled button has no action to run.
  button.EnableWindow(false);
  EXPECT_EQ(reader.accessible->accDoDefaultAction(Reader::Child(CHILDID_SELF)), S_FALSE);
  EXPECT_TRUE(host.Take(WM_COMMAND).empty());
}

TEST_F(Accessibility, AnIconOnlyButtonTakesItsNameFromTheLanguageAndFollowsAChange) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1003));
  // Without a caption, the hint is the name.
  button.SetToolTipText(L"Hide the window", false);
  Reader reader(button.m_hWnd);
  ASSERT_NE(reader.accessible, nullptr);
  EXPECT_EQ(reader.Name(), L"Hide the window");

  const StringId id = StringId::str_title;
  const std::u16string before = GetText(id);
  SetText(id, u"Schlie\u00DFen");
  button.SetAccessibleNameId(id);
  EXPECT_EQ(reader.Name(), L"Schlie\u00DFen");
  SetText(id, u"Close\r\n");  // a new language; what a reader cannot speak goes
  EXPECT_EQ(reader.Name(), L"Close");
  SetText(id, before);
}

TEST_F(Accessibility, ARegionButtonPlaysTheRoleItsOwnerGivesIt) {
  CIrrButton tab;
  CRgn outline(::CreateEllipticRgn(100, 100, 180, 140));
  ASSERT_TRUE(tab.CreateFromRegion(outline, &host));
  EXPECT_NE(tab.GetStyle() & WS_TABSTOP, 0u);
  tab.SetAccessibleKind(AccessibleKind::PageTab);
  tab.SetAccessibleName(L"Lighting");
  Reader reader(tab.m_hWnd);
  ASSERT_NE(reader.accessible, nullptr);
  EXPECT_EQ(reader.Role(), ROLE_SYSTEM_PAGETAB);
  EXPECT_EQ(reader.Name(), L"Lighting");
  EXPECT_EQ(reader.State() & STATE_SYSTEM_SELECTED, 0);
  tab.m_selected = 1;
  EXPECT_NE(reader.State() & STATE_SYSTEM_SELECTED, 0);
  EXPECT_EQ(reader.Action(), L"Switch");
}

TEST_F(Accessibility, ASwatchIsARadioButtonNamedByItsColour) {
  CColorBtn swatch;
  ASSERT_TRUE(swatch.Create(kButtonRect, &host, 1004));
  swatch.m_colour = RGB(255, 0, 0);
  swatch.SetAccessibleKind(AccessibleKind::RadioButton);
  Reader reader(swatch.m_hWnd);
  ASSERT_NE(reader.accessible, nullptr);
  EXPECT_EQ(reader.Role(), ROLE_SYSTEM_RADIOBUTTON);
  EXPECT_EQ(reader.Name(), L"Red 255, green 0, blue 0");
  swatch.SetAccessibleName(L"Red");
  swatch.m_selected = 1;
  EXPECT_EQ(reader.Name(), L"Red");
  EXPECT_NE(reader.State() & STATE_SYSTEM_CHECKED, 0);
}

TEST_F(Accessibility, AListShowsItsRowsAsItemsAndTellsWhichHasTheFocus) {
  CListBoxEx list;
  ASSERT_TRUE(list.Create(CListBoxEx::kStyle, RECT{10, 60, 200, 200}, &host, 1005));
  EXPECT_NE(list.GetStyle() & WS_TABSTOP, 0u);
  list.Add(0, L"Copy", 1);
  list.Add(0, L"Paste", 2);
  list.Add(0, L"Macro\tone", 3);
  list.SetCurSel(0);
  list.SetAccessibleName(L"Macros");
  Reader reader(list.m_hWnd);
  ASSERT_NE(reader.accessible, nullptr);
  EXPECT_EQ(reader.Role(), ROLE_SYSTEM_LIST);
  EXPECT_EQ(reader.Name(), L"Macros");
  ASSERT_GE(reader.ChildCount(), 3);
  EXPECT_EQ(reader.Role(2), ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(reader.Name(2), L"Paste");
  EXPECT_EQ(reader.Name(3), L"Macro one");
  EXPECT_NE(reader.State(1) & STATE_SYSTEM_SELECTED, 0);
  EXPECT_EQ(reader.State(2) & STATE_SYSTEM_SELECTED, 0);

  FocusEvents events;
  ::SetFocus(list.m_hWnd);
  ::SendMessageW(list.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_NE(reader.State(2) & STATE_SYSTEM_FOCUSED, 0);
  const auto raised = events.For(list.m_hWnd);
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back().object, OBJID_CLIENT);
  EXPECT_EQ(raised.back().child, 2);

  // A reader's action on a row chooses it as the user would.
  host.received.clear();
  EXPECT_EQ(reader.accessible->accDoDefaultAction(Reader::Child(3)), S_OK);
  test::Pump();
  EXPECT_EQ(list.GetCurSel(), 2);
}

TEST_F(Accessibility, EnterOnAFocusedButtonPressesItWhileTheKeyboardIsInUse) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1006));
  EXPECT_NE(button.GetStyle() & WS_TABSTOP, 0u);
  ::SetFocus(button.m_hWnd);
  test::Pump();
  host.received.clear();
  MSG enter{button.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  // After the mouse, Enter stays the dialog's.
  EXPECT_EQ(::SendMessageW(button.m_hWnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE,
            0);
  ::SendMessageW(button.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(host.Take(WM_COMMAND).empty());
  // Once Tab was used, the dialog manager leaves Enter to the button (it asks first).
  ShowFocusRings(true);
  EXPECT_NE(::SendMessageW(button.m_hWnd, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE,
            0);
  ::SendMessageW(button.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
  const auto commands = host.Take(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(1006, BN_CLICKED));
}

TEST_F(Accessibility, TabMovesThroughTheSkinnedButtonsInOrder) {
  CGDIBitmapBtn first, second;
  CIrrButton third;
  ASSERT_TRUE(first.Create(RECT{10, 10, 60, 30}, &host, 1007));
  ASSERT_TRUE(second.Create(RECT{70, 10, 120, 30}, &host, 1008));
  CRgn outline(::CreateRectRgn(130, 10, 180, 30));
  ASSERT_TRUE(third.CreateFromRegion(outline, &host));
  EXPECT_EQ(::GetNextDlgTabItem(host.m_hWnd, first.m_hWnd, FALSE), second.m_hWnd);
  EXPECT_EQ(::GetNextDlgTabItem(host.m_hWnd, second.m_hWnd, FALSE), third.m_hWnd);
  EXPECT_EQ(::GetNextDlgTabItem(host.m_hWnd, third.m_hWnd, TRUE), second.m_hWnd);
}

// The ring: dark outer line, light band, dark inner line, scaled with the window.
TEST_F(Accessibility, TheFocusRingIsLightBetweenDarkLinesAndScales) {
  const struct {
    int percent;
    int line;
    int band;
  } rows[] = {{100, 1, 2}, {150, 2, 3}, {200, 2, 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.percent);
    test::Canvas canvas(40, 30, 0x00808080);
    DrawFocusRing(canvas.dc, RECT{0, 0, 40, 30}, Scale::FromPercent(row.percent));
    const auto pixels = canvas.Pixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 40 + static_cast<size_t>(x)]; };
    int x = 0;
    for (int i = 0; i < row.line; ++i, ++x) EXPECT_EQ(at(x, 15), 0x000000u) << x;
    for (int i = 0; i < row.band; ++i, ++x) EXPECT_EQ(at(x, 15), 0xFFFFFFu) << x;
    for (int i = 0; i < row.line; ++i, ++x) EXPECT_EQ(at(x, 15), 0x000000u) << x;
    EXPECT_EQ(at(x, 15), 0x808080u) << "inside the ring the picture stays";
    EXPECT_EQ(at(39, 15), 0x000000u);
    EXPECT_EQ(at(20, 0), 0x000000u);
  }
}

TEST_F(Accessibility, AFocusedButtonDrawsTheRingOnlyOnceTheKeyboardIsUsed) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1009));
  CBitmap picture(test::MakeBitmap(200, 100, [](int, int) { return 0x00405060u; }));
  button.SetBitmaps(picture, picture, picture, picture, kButtonRect.left, kButtonRect.top, kButtonRect.right,
                    kButtonRect.bottom);
  const auto plain = test::DrawControl(host.m_hWnd, button.m_hWnd, ODS_FOCUS);
  EXPECT_EQ(plain[0], 0x00405060u) << "after the mouse, no ring";
  ShowFocusRings(true);
  const auto ringed = test::DrawControl(host.m_hWnd, button.m_hWnd, ODS_FOCUS);
  EXPECT_EQ(ringed[0], 0x000000u);
  EXPECT_EQ(ringed[1 * 64 + 1], 0xFFFFFFu);
  EXPECT_EQ(ringed[10 * 64 + 20], 0x00405060u);
  const auto unfocused = test::DrawControl(host.m_hWnd, button.m_hWnd, 0);
  EXPECT_EQ(unfocused[0], 0x00405060u);
}

TEST_F(Accessibility, TheLanguageListIsAMenuWorkedWithArrowsEnterAndEsc) {
  auto* menu = new CMenuEx;
  menu->AddItem(L"English", nullptr, 1);
  menu->AddSeparator();
  menu->AddItem(L"Deutsch", nullptr, 2);
  ASSERT_TRUE(menu->CreatePopup(&host, RECT{300, 300, 400, 400}));
  const HWND popup = menu->m_hWnd;
  test::Pump();
  {
    Reader reader(popup);
    ASSERT_NE(reader.accessible, nullptr);
    EXPECT_EQ(reader.Role(), ROLE_SYSTEM_MENUPOPUP);
    ASSERT_EQ(reader.ChildCount(), 2);
    EXPECT_EQ(reader.Role(2), ROLE_SYSTEM_MENUITEM);
    EXPECT_EQ(reader.Name(2), L"Deutsch");

    host.received.clear();
    ::SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);  // over the separator
    EXPECT_EQ(menu->HoverIndex(), 2);
    ::SendMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    const auto chosen = host.Take(kMessagePopupNotify);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].lParam, 2);
  }
  ::SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  test::PumpFor(50);
  EXPECT_FALSE(::IsWindow(popup));
}

// While the owner-drawn tray menu is open, a reader finds its items named by their captions.
struct MenuReading {
  long role = -1;
  long count = -1;
  std::wstring first, second;
  long secondRole = -1;
  bool found = false;
};
MenuReading g_menuReading;

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  if (::GetClassNameW(window, className, 16) > 0 && std::wstring(className) == L"#32768" && ::IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  HWND menuWindow = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindMenuWindow, reinterpret_cast<LPARAM>(&menuWindow));
  if (menuWindow != nullptr) {
    Reader reader(menuWindow);
    if (reader.accessible != nullptr) {
      g_menuReading.found = true;
      g_menuReading.role = reader.Role();
      g_menuReading.count = reader.ChildCount();
      g_menuReading.first = reader.Name(1);
      g_menuReading.second = reader.Name(2);
      g_menuReading.secondRole = reader.Role(2);
    }
  }
  ::EndMenu();
}

TEST_F(Accessibility, TheTrayMenuNamesItsOwnerDrawnItems) {
  TrayMenuItem configuration{0, 0, L"Configuration"};
  TrayMenuItem exit{0, 0, L"Exit"};
  CTavixMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendItem(0x6000, &configuration);
  menu.AppendItem(0x6001, &exit);
  g_menuReading = MenuReading{};
  ::SetForegroundWindow(host.m_hWnd);
  ::SetTimer(nullptr, 0, 300, &ReadOpenMenu);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 200, 200, &host);
  ASSERT_TRUE(g_menuReading.found);
  EXPECT_EQ(g_menuReading.role, ROLE_SYSTEM_MENUPOPUP);
  EXPECT_EQ(g_menuReading.count, 2);
  EXPECT_EQ(g_menuReading.first, L"Configuration");
  EXPECT_EQ(g_menuReading.second, L"Exit");
  EXPECT_EQ(g_menuReading.secondRole, ROLE_SYSTEM_MENUITEM);
}

}  // namespace
