#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dialog_ids.h"
#include "framework/app.h"
#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "framework/own_messages.h"
#include "window_test_support.h"

namespace {

constexpr UINT kPing = WM_APP + 1;

class RecordingWnd : public CWnd {
 public:
  std::vector<UINT> seen;
  int drawn = 0;
  bool* ncDestroyed = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(message);
    if (message == kPing) return static_cast<LRESULT>(wParam) + 1;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void DrawItem(DRAWITEMSTRUCT*) override { ++drawn; }
  void PostNcDestroy() override {
    if (ncDestroyed != nullptr) *ncDestroyed = true;
  }
};

bool Saw(const std::vector<UINT>& seen, UINT message) {
  return std::find(seen.begin(), seen.end(), message) != seen.end();
}

TEST(Window, OwnClassDispatchesToTheObject) {
  bool destroyed = false;
  RecordingWnd window;
  window.ncDestroyed = &destroyed;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"own", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  EXPECT_TRUE(Saw(window.seen, WM_NCCREATE));
  EXPECT_TRUE(Saw(window.seen, WM_CREATE));
  EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
  EXPECT_EQ(window.SendMessage(kPing, 41), 42);
  EXPECT_EQ(window.GetWindowText(), L"own");  // unhandled messages take the default path
  HWND handle = window.m_hWnd;
  EXPECT_TRUE(window.DestroyWindow());
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(window.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
}

// Records the scale each window had when it was told to lay itself out again.
class ScaledWnd : public CWnd {
 public:
  std::vector<std::pair<const ScaledWnd*, int>>* calls = nullptr;

 protected:
  void OnScaleChanged() override { calls->push_back({this, GetScale().Dpi()}); }
};

TEST(Window, ScaleChangeMovesTheWindowAndRelaysOutItThenItsChildren) {
  std::vector<std::pair<const ScaledWnd*, int>> calls;
  ScaledWnd top, child, grandchild;
  for (ScaledWnd* w : {&top, &child, &grandchild}) w->calls = &calls;
  ASSERT_TRUE(top.CreateEx(0, nullptr, L"", WS_POPUP, RECT{0, 0, 100, 80}, nullptr, 0));
  ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD, RECT{0, 0, 50, 40}, top.m_hWnd, 1));
  ASSERT_TRUE(grandchild.CreateEx(0, nullptr, L"", WS_CHILD, RECT{0, 0, 20, 20}, child.m_hWnd, 2));
  const int before = top.GetScale().Dpi();
  EXPECT_GT(before, 0);

  RECT suggested{10, 20, 210, 180};
  top.SendMessage(WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  const RECT now = top.GetWindowRect();
  EXPECT_EQ(now.left, 10);
  EXPECT_EQ(now.top, 20);
  EXPECT_EQ(now.right, 210);
  EXPECT_EQ(now.bottom, 180);
  const std::vector<std::pair<const ScaledWnd*, int>> expected = {{&top, 192}, {&child, 192}, {&grandchild, 192}};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(grandchild.GetScale()(Rect{10, 10, 20, 20}).right, 40);
}

TEST(Window, DestroyedWithItsObject) {
  HWND handle = nullptr;
  {
    RecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    handle = window.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(handle));
}

TEST(Window, SubclassedControlKeepsItsOwnBehaviour) {
  test::HostWindow& host = test::SharedHost();
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 80, 20, host.m_hWnd, nullptr, nullptr, nullptr);
  const LONG_PTR original = ::GetWindowLongPtrW(edit, GWLP_WNDPROC);
  RecordingWnd wrapper;
  ASSERT_TRUE(wrapper.SubclassWindow(edit));
  EXPECT_FALSE(RecordingWnd().SubclassWindow(nullptr));
  ::SetWindowTextW(edit, L"typed");
  EXPECT_TRUE(Saw(wrapper.seen, WM_SETTEXT));
  EXPECT_EQ(wrapper.GetWindowText(), L"typed");
  EXPECT_EQ(wrapper.UnsubclassWindow(), edit);
  EXPECT_EQ(::GetWindowLongPtrW(edit, GWLP_WNDPROC), original);
  EXPECT_EQ(CWnd::FromHandle(edit), nullptr);
  ::DestroyWindow(edit);
}

TEST(Window, ParentReflectsOwnerDrawToTheControl) {
  test::HostWindow& host = test::SharedHost();
  RecordingWnd child;
  ASSERT_TRUE(child.CreateEx(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 20, 20}, host.m_hWnd, 9));
  test::DrawControl(host.m_hWnd, child.m_hWnd, 0);
  EXPECT_EQ(child.drawn, 1);
  // A control the framework does not know is left to the default handling.
  HWND plain = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, 0, 0, 20, 20, host.m_hWnd, nullptr,
                                 nullptr, nullptr);
  test::DrawControl(host.m_hWnd, plain, 0);
  EXPECT_EQ(child.drawn, 1);
  ::DestroyWindow(plain);
}

// Another program can write a window's properties and user data: neither leads to an object.
TEST(Window, ObjectIsFoundWithoutAnythingOtherProgramsCanWrite) {
  RecordingWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"own", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  RecordingWnd stranger;
  for (const wchar_t* name : {L"TavixFrameworkObject", L"Object"})
    ::SetPropW(window.m_hWnd, name, reinterpret_cast<HANDLE>(&stranger));
  ::SetWindowLongPtrW(window.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&stranger));
  EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
  EXPECT_EQ(window.SendMessage(kPing, 1), 2);
  EXPECT_TRUE(stranger.seen.empty());
  // A window nobody bound stays unknown whatever it carries.
  HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ::SetPropW(plain, L"TavixFrameworkObject", reinterpret_cast<HANDLE>(&stranger));
  EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
  ::DestroyWindow(plain);
}

constexpr UINT kRequest = WM_APP + 7;

class RequestWnd : public RecordingWnd {
 protected:
  bool IsOwnMessage(UINT message) const override { return message == kRequest; }
};

int Count(const std::vector<UINT>& seen, UINT message) {
  return static_cast<int>(std::count(seen.begin(), seen.end(), message));
}

// A request is taken only as often as this process posted it; the same message from
// anywhere else (posted or sent) does nothing.
TEST(Window, RequestsActOnlyWhenThisProcessPostedThem) {
  RequestWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"requests", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  ::PostMessageW(window.m_hWnd, kRequest, 0, 0);
  ::SendMessageW(window.m_hWnd, kRequest, 0, 0);
  test::Pump();
  EXPECT_EQ(Count(window.seen, kRequest), 0);

  ASSERT_TRUE(PostOwnMessage(window.m_hWnd, kRequest, 5, 6));
  ::PostMessageW(window.m_hWnd, kRequest, 5, 6);  // a forged copy: one of the two acts
  ::PostMessageW(window.m_hWnd, kRequest, 5, 7);  // other parameters: never
  test::Pump();
  EXPECT_EQ(Count(window.seen, kRequest), 1);

  SendOwnMessage(window.m_hWnd, kRequest, 1, 1);
  EXPECT_EQ(Count(window.seen, kRequest), 2);
  // Other private messages are not held back.
  EXPECT_EQ(window.SendMessage(kPing, 1), 2);
}

// A tick of a timer the window stopped (any program can post one) never arrives.
TEST(Window, StoppedTimersDoNotTick) {
  RecordingWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"timers", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  ASSERT_NE(window.SetTimer(5, 100000), 0u);
  ::PostMessageW(window.m_hWnd, WM_TIMER, 5, 0);  // running: a tick like any other
  test::Pump();
  EXPECT_EQ(Count(window.seen, WM_TIMER), 1);
  window.KillTimer(5);
  ::PostMessageW(window.m_hWnd, WM_TIMER, 5, 0);
  test::Pump();
  EXPECT_EQ(Count(window.seen, WM_TIMER), 1);
  ::PostMessageW(window.m_hWnd, WM_TIMER, 77, 0);  // never set: the window's own class has no other timers
  test::Pump();
  EXPECT_EQ(Count(window.seen, WM_TIMER), 1);
}

// Owner-draw and colour requests reach only children of the window they are sent to.
TEST(Window, OwnerDrawReachesOnlyTheReceiversChildren) {
  test::HostWindow& host = test::SharedHost();
  RecordingWnd ownChild;
  ASSERT_TRUE(ownChild.CreateEx(0, L"BUTTON", L"", WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 20, 20}, host.m_hWnd, 9));
  RecordingWnd elsewhere;  // a control of this process, but not the host's
  ASSERT_TRUE(elsewhere.CreateEx(0, L"BUTTON", L"", WS_POPUP | BS_OWNERDRAW, RECT{0, 0, 20, 20}, nullptr, 0));
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
  test::DrawControl(host.m_hWnd, elsewhere.m_hWnd, 0);
  test::DrawControl(parent.m_hWnd, ownChild.m_hWnd, 0);
  EXPECT_EQ(elsewhere.drawn, 0);
  EXPECT_EQ(ownChild.drawn, 0);
  test::DrawControl(host.m_hWnd, ownChild.m_hWnd, 0);
  EXPECT_EQ(ownChild.drawn, 1);
  // A request without its structure is refused, not read.
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 0, 0), 0);
}

class TestDialog : public CDialog {
 public:
  explicit TestDialog(CWnd* parent = nullptr) : CDialog(IDD_PROGRESS, parent) {}
  bool initialised = false;
  bool onOk = false;

 protected:
  bool OnInitDialog() override {
    initialised = m_hWnd != nullptr;
    SetWindowText(L"Framework dialog");
    return true;
  }
  bool OnCommand(WPARAM wParam, LPARAM) override {
    if (LOWORD(wParam) == 500) {
      EndDialog(42);
      return true;
    }
    return false;
  }
  void OnOK() override {
    onOk = true;
    CDialog::OnOK();
  }
};

WPARAM g_command = 0;
void CALLBACK SendCommand(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = ::FindWindowW(nullptr, L"Framework dialog");
  if (dialog == nullptr) return;
  ::KillTimer(nullptr, id);
  // From the dialog's own thread: a command posted or sent from elsewhere is not taken.
  ::SendMessageW(dialog, WM_COMMAND, g_command, 0);
}

TEST(Dialog, ModalRunsFromItsTemplateAndEndsWithTheResult) {
  struct Case {
    WPARAM command;
    INT_PTR result;
  };
  for (const Case& c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}, Case{500, 42}}) {
    TestDialog dialog;
    g_command = c.command;
    ::SetTimer(nullptr, 0, 20, &SendCommand);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ(dialog.onOk, c.command == IDOK);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
}

TEST(Dialog, ModelessEndsByDestroyingItself) {
  TestDialog dialog(&test::SharedHost());
  ASSERT_TRUE(dialog.Create());
  EXPECT_TRUE(dialog.initialised);
  HWND handle = dialog.m_hWnd;
  dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// Sends from a thread of its own while this one keeps its messages flowing; the answer.
LRESULT SendFromAnotherThread(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  struct Job {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD_PTR answer = 0;
  } job{window, message, wParam, lParam};
  HANDLE thread = ::CreateThread(
      nullptr, 0,
      [](void* argument) -> DWORD {
        auto* j = static_cast<Job*>(argument);
        ::SendMessageTimeoutW(j->window, j->message, j->wParam, j->lParam, SMTO_NORMAL, 5000, &j->answer);
        return 0;
      },
      &job, 0, nullptr);
  while (::MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) test::Pump();
  ::CloseHandle(thread);
  return static_cast<LRESULT>(job.answer);
}

// Another program can send or post a control any request and a dialog any command; only
// this thread's own change or command counts, and questions are still answered.
TEST(ForeignRequests, ControlsChangeAndDialogsAnswerOnlyForTheirOwnThread) {
  HWND list = ::CreateWindowExW(0, L"ListBox", L"", WS_CHILD, 0, 0, 100, 100, test::SharedHost().m_hWnd, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(list, nullptr);
  ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
  ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"two"));
  SendFromAnotherThread(list, LB_RESETCONTENT);
  SendFromAnotherThread(list, LB_SETCURSEL, 1);
  EXPECT_EQ(SendFromAnotherThread(list, LB_GETCOUNT), 2);  // a question is answered
  ::PostMessageW(list, LB_DELETESTRING, 0, 0);
  ::PostMessageW(list, WM_SETTEXT, 0, 0);
  test::Pump();
  EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);  // its own thread's change is made
  EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
  ::DestroyWindow(list);

  TestDialog dialog(&test::SharedHost());
  ASSERT_TRUE(dialog.Create());
  HWND handle = dialog.m_hWnd;
  ::PostMessageW(handle, WM_COMMAND, IDOK, 0);
  test::Pump();
  SendFromAnotherThread(handle, WM_COMMAND, IDOK);
  SendFromAnotherThread(handle, WM_COMMAND, 500);
  EXPECT_FALSE(dialog.onOk);
  EXPECT_TRUE(::IsWindow(handle));
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(dialog.onOk);
  if (::IsWindow(handle)) dialog.DestroyWindow();
}

class CountingMenu : public CMenu {
 public:
  int measured = 0;
  int drawn = 0;

 protected:
  void MeasureItem(MEASUREITEMSTRUCT* item) override {
    ++measured;
    item->itemWidth = 60;
    item->itemHeight = 20;
  }
  void DrawItem(DRAWITEMSTRUCT*) override { ++drawn; }
};

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

// Asked while the menu is tracked: may another window of ours have the menu's items drawn?
HWND g_otherWindow = nullptr;
bool g_otherWindowServed = true;

void CALLBACK AskOtherWindowThenCloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemID = 1;
  g_otherWindowServed = ReflectOwnerDraw(g_otherWindow, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  CloseMenu(nullptr, 0, id, 0);
}

TEST(Menu, TrackedMenuAnswersItsOwnerDrawRequests) {
  test::HostWindow& host = test::SharedHost();
  ::SetForegroundWindow(host.m_hWnd);
  CountingMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  static const int data = 7;
  ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 1, &data));
  ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 2, &data));
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_CHILD, RECT{0, 0, 10, 10}, host.m_hWnd, 0));
  g_otherWindow = other.m_hWnd;
  ::SetTimer(nullptr, 0, 300, &AskOtherWindowThenCloseMenu);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 100, 100, &host);
  EXPECT_GE(menu.measured, 2);
  EXPECT_GE(menu.drawn, 2);
  EXPECT_FALSE(g_otherWindowServed);
  const int measuredWhileTracked = menu.measured;
  // Outside tracking the requests are not taken.
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemID = 1;
  EXPECT_FALSE(ReflectOwnerDraw(host.m_hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
  EXPECT_EQ(menu.measured, measuredWhileTracked);
}

TEST(Gdi, ObjectsAreDeletedWithTheirWrapper) {
  HBRUSH handle = nullptr;
  {
    CBrush brush(::CreateSolidBrush(RGB(1, 2, 3)));
    handle = brush;
    EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_BRUSH));
    CBrush moved(std::move(brush));
    EXPECT_EQ(brush.Get(), nullptr);
    EXPECT_EQ(moved.Get(), handle);
  }
  EXPECT_EQ(::GetObjectType(handle), 0u);

  CMemoryDC dc(nullptr);
  CBitmap bitmap(::CreateCompatibleBitmap(dc, 4, 4));
  const HGDIOBJ before = ::GetCurrentObject(dc, OBJ_BITMAP);
  {
    CSelectObject select(dc, bitmap);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), bitmap.Get());
  }
  EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), before);
}

class QuietApp : public CWinApp {
 public:
  bool ran = false;
  bool InitInstance() override {
    ran = true;
    exitCode_ = 3;
    return false;
  }
};

TEST(App, RunsInitInstanceAndKnowsTheProgramFolder) {
  QuietApp app;
  EXPECT_EQ(app.Run(), 3);
  EXPECT_TRUE(app.ran);
  const std::wstring folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), L'\\');
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  EXPECT_EQ(std::wstring(path).rfind(folder, 0), 0u);
}

}  // namespace
