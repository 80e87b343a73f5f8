#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/list_box_ex.h"
#include "window_test_support.h"

namespace {

constexpr UINT kListId = 4711;

// One host for the list tests; it records the list's two notifications.
test::HostWindow& ListHost() {
  // Clear of the shared host, whose hover tests look at what lies under the pointer.
  static auto* host =
      new test::HostWindow({kMessageListSelectionChanged, kMessageListRenamed}, RECT{440, 340, 840, 640});
  test::Pump();
  host->received.clear();
  return *host;
}

std::unique_ptr<CListBoxEx> MakeList(test::HostWindow& host) {
  auto list = std::make_unique<CListBoxEx>();
  EXPECT_TRUE(list->Create(CListBoxEx::kStyle, RECT{10, 10, 310, 200}, &host, kListId));
  list->SetRowHeight(16);
  list->SetBackgroundColour(RGB(15, 15, 15));
  list->SetTextColours(RGB(83, 92, 107), RGB(150, 150, 150), RGB(37, 37, 37));
  return list;
}

// What the list draws for one row, on a canvas of the row's size.
std::vector<std::uint32_t> DrawRow(test::HostWindow& host, CListBoxEx& list, int index, UINT state) {
  RECT row{};
  list.GetItemRect(index, row);
  const RECT local{0, 0, row.right - row.left, row.bottom - row.top};
  test::Canvas canvas(local.right, local.bottom, 0x000F0F0F);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.CtlID = kListId;
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = state;
  item.hwndItem = list.m_hWnd;
  item.hDC = canvas.dc;
  item.rcItem = local;
  item.itemData = list.GetItemData(index);
  ::SendMessageW(host.m_hWnd, WM_DRAWITEM, kListId, reinterpret_cast<LPARAM>(&item));
  return canvas.Pixels();
}

std::wstring EditorText(HWND editor) {
  wchar_t text[64] = {};
  ::GetWindowTextW(editor, text, 64);
  return text;
}

void PressAndRelease(HWND window, WPARAM key) {
  ::SendMessageW(window, WM_KEYDOWN, key, 1);
  ::SendMessageW(window, WM_CHAR, key, 1);
  ::SendMessageW(window, WM_KEYUP, key, 0xC0000001);
}

TEST(ListBoxEx, PacksItemDataAsTheRowTypeSays) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  EXPECT_EQ(list->Add(4, L"Pause 1234567", 0x1234567), 0);
  EXPECT_EQ(list->GetItemData(0), 0x04234567u);  // only 24 bits of the value survive
  EXPECT_TRUE(list->PicturesOn());
  EXPECT_EQ(list->Add(3, L"Press A", 0x41), 1);
  EXPECT_EQ(list->GetItemData(1), 0x03000041u);
  EXPECT_EQ(list->GetCurSel(), 1);  // Add selects the new row
  RECT row{};
  list->GetItemRect(1, row);
  EXPECT_EQ(row.bottom - row.top, 16);

  list->Insert(1, 2, L"Release A", 0x41);
  EXPECT_EQ(list->GetItemData(1), 0x02000041u);
  EXPECT_EQ(list->GetText(2), L"Press A");
  EXPECT_EQ(list->GetCurSel(), 1);
  list->Replace(0, 0, L"Macro", 0xFEDCBA98);
  EXPECT_EQ(list->GetItemData(0), 0xFEDCBA98u);  // type 0 keeps the whole value
  EXPECT_EQ(list->GetText(0), L"Macro");
  EXPECT_EQ(list->GetCount(), 3);

  // Adding a type-0 row turns the pictures off for every row.
  list->Add(0, L"Macro two", 0x80000001);
  EXPECT_EQ(list->GetItemData(3), 0x80000001u);
  EXPECT_FALSE(list->PicturesOn());
  // Programmatic changes notify nobody.
  EXPECT_TRUE(host.Take(kMessageListSelectionChanged).empty());
}

TEST(ListBoxEx, RowPicturesOnlyWhileThePicturesFlagIsOn) {
  test::HostWindow& host = ListHost();
  const std::filesystem::path folder = test::TempFolder(L"tavix_list_box_ex");
  std::filesystem::create_directories(folder / "skins");
  CBitmap red(test::MakeBitmap(16, 16, [](int, int) { return 0xFF0000u; }));
  CBitmap blue(test::MakeBitmap(16, 16, [](int, int) { return 0x0000FFu; }));
  ASSERT_TRUE(test::SavePng(red, folder / "skins" / "down_normal.png"));
  ASSERT_TRUE(test::SavePng(blue, folder / "skins" / "down_select.png"));

  auto list = MakeList(host);
  list->m_skinFolder = folder.wstring() + L"\\";
  list->Add(3, L"Press A", 0x41);
  list->Add(1, L"Type one", 0x41);
  list->Add(3, L"Press B", 0x42);
  const int width = 300;
  auto pixels = DrawRow(host, *list, 0, 0);
  EXPECT_EQ(pixels[8 * width + 12], 0xFF0000u);  // picture at (5, 1), 16 x 16
  pixels = DrawRow(host, *list, 0, ODS_SELECTED);
  EXPECT_EQ(pixels[8 * width + 12], 0x0000FFu);
  EXPECT_EQ(pixels[8 * width + 2], 0x252525u);  // selected-row fill
  // Type 1: no picture, the room stays empty.
  pixels = DrawRow(host, *list, 1, 0);
  EXPECT_EQ(pixels[8 * width + 12], 0x0F0F0Fu);

  // A type-0 row switches the pictures off, also for the rows added before.
  list->Add(0, L"Macro", 7);
  pixels = DrawRow(host, *list, 0, 0);
  EXPECT_EQ(pixels[8 * width + 12] == 0xFF0000u, false);

  // A missing picture is not drawn; the row is drawn all the same.
  list->m_skinFolder = L"C:\\no such folder\\";
  list->Add(3, L"Press C", 0x43);
  pixels = DrawRow(host, *list, 4, 0);
  EXPECT_EQ(pixels[8 * width + 12], 0x0F0F0Fu);
}

TEST(ListBoxEx, AnswersTheColourRequestWithItsBrush) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  HDC dc = ::GetDC(list->m_hWnd);
  const auto enabledBrush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(host.m_hWnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list->m_hWnd)));
  LOGBRUSH brush{};
  ASSERT_TRUE(::GetObjectW(enabledBrush, sizeof brush, &brush));
  EXPECT_EQ(brush.lbColor, RGB(15, 15, 15));
  list->EnableWindow(false);
  const auto disabledBrush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(host.m_hWnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list->m_hWnd)));
  ASSERT_TRUE(::GetObjectW(disabledBrush, sizeof brush, &brush));
  EXPECT_EQ(brush.lbColor, ::GetSysColor(COLOR_INACTIVEBORDER));
  ::ReleaseDC(list->m_hWnd, dc);
}

TEST(ListBoxEx, KeyboardSelectionChangeNotifiesTheOwner) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  list->Add(0, L"One", 1);
  list->Add(0, L"Two", 2);
  list->SetCurSel(0);
  host.Take(kMessageListSelectionChanged);
  ::SendMessageW(list->m_hWnd, WM_KEYDOWN, VK_DOWN, 1);
  const auto changed = host.Take(kMessageListSelectionChanged);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].wParam, kListId);
  EXPECT_EQ(list->GetCurSel(), 1);

  // With a notification target the owner window is left alone.
  test::HostWindow target({kMessageListSelectionChanged}, RECT{860, 20, 880, 40});
  list->SetNotifyTarget(target.m_hWnd, true);
  ::SendMessageW(list->m_hWnd, WM_KEYDOWN, VK_UP, 1);
  EXPECT_TRUE(host.Take(kMessageListSelectionChanged).empty());
  EXPECT_EQ(target.Take(kMessageListSelectionChanged).size(), 1u);
}

TEST(ListBoxEx, DoubleClickOpensTheEditorWithNineteenCharactersAtMost) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  list->Add(0, L"Macro one", 11);
  list->Add(0, L"Macro two", 12);
  // Renaming is off by default.
  ::SendMessageW(list->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 8));
  EXPECT_EQ(list->Editor(), nullptr);

  list->EnableRename(true);
  ::SendMessageW(list->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 8));
  HWND editor = list->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(list->EditedRow(), 0);
  EXPECT_EQ(EditorText(editor), L"Macro one");
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 9u);  // all text selected
  EXPECT_EQ(::GetFocus(), editor);

  for (int i = 0; i < 20; ++i) ::SendMessageW(editor, WM_CHAR, L'a' + i, 1);
  EXPECT_EQ(EditorText(editor), L"abcdefghijklmnopqrs");  // the 20th character is refused

  // A second double-click while editing opens nothing new.
  ::SendMessageW(list->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 24));
  EXPECT_EQ(list->Editor(), editor);
  // Add closes the editor without commit.
  list->Add(0, L"Macro three", 13);
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_FALSE(::IsWindow(editor));
  EXPECT_EQ(list->GetText(0), L"Macro one");
  EXPECT_TRUE(host.Take(kMessageListRenamed).empty());
}

TEST(ListBoxEx, EnterCommitsOnceAndKeepsTheItemData) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  list->EnableRename(true);
  list->Add(0, L"Macro one", 0xA0000011);
  list->Add(0, L"Macro two", 0xA0000012);
  ASSERT_TRUE(list->OpenEditor(1));
  HWND editor = list->Editor();
  ::SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Renamed"));
  PressAndRelease(editor, VK_RETURN);
  EXPECT_FALSE(::IsWindow(editor));
  EXPECT_EQ(list->Editor(), nullptr);
  EXPECT_EQ(list->EditedRow(), -1);
  EXPECT_EQ(list->GetText(1), L"Renamed");
  EXPECT_EQ(list->GetItemData(1), 0xA0000012u);
  EXPECT_EQ(list->GetCurSel(), 1);
  const auto renamed = host.Take(kMessageListRenamed);
  ASSERT_EQ(renamed.size(), 1u);  // destroying the focused editor does not commit again
  EXPECT_EQ(renamed[0].wParam, kListId);
  EXPECT_EQ(renamed[0].lParam, 1);

  // An empty name is accepted and posted like any other.
  ASSERT_TRUE(list->OpenEditor(0));
  ::SendMessageW(list->Editor(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  PressAndRelease(list->Editor(), VK_RETURN);
  EXPECT_EQ(list->GetText(0), L"");
  EXPECT_EQ(host.Take(kMessageListRenamed).size(), 1u);
}

TEST(ListBoxEx, EscPostsNothingAndLeavesTheText) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  list->EnableRename(true);
  list->Add(0, L"Macro one", 1);
  list->Add(0, L"Macro two", 2);
  ASSERT_TRUE(list->OpenEditor(0));
  HWND editor = list->Editor();
  ::SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Not kept"));
  PressAndRelease(editor, VK_ESCAPE);
  EXPECT_FALSE(::IsWindow(editor));
  EXPECT_EQ(list->GetText(0), L"Macro one");
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_TRUE(host.Take(kMessageListRenamed).empty());
}

TEST(ListBoxEx, LosingTheFocusCommits) {
  test::HostWindow& host = ListHost();
  auto list = MakeList(host);
  list->EnableRename(true);
  list->Add(0, L"Macro one", 1);
  CButton elsewhere;
  ASSERT_TRUE(elsewhere.Create(L"Elsewhere", WS_CHILD | WS_VISIBLE, RECT{320, 10, 390, 40}, &host, 99));
  ASSERT_TRUE(list->OpenEditor(0));
  HWND editor = list->Editor();
  ::SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Clicked away"));
  ::SetFocus(elsewhere.m_hWnd);
  EXPECT_FALSE(::IsWindow(editor));
  EXPECT_EQ(list->GetText(0), L"Clicked away");
  EXPECT_EQ(::GetFocus(), elsewhere.m_hWnd);
  const auto renamed = host.Take(kMessageListRenamed);
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0].lParam, 0);
}

}  // namespace
