#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/language_list.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "layout/resource_ids.h"
#include "session/app_state.h"
#include "support_test_support.h"

namespace {

namespace fs = std::filesystem;
using support_test::PageHost;

// Where the keyboard page's language button would be, in screen pixels.
constexpr RECT kButtonOnScreen{300, 700, 342, 718};

std::string StoredSettings() {
  std::ifstream in(support_test::SettingsFile());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LanguageList : public ::testing::Test {
 protected:
  void SetUp() override {
    support_test::ProgramFolder();
    fs::remove(support_test::SettingsFile());
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(TheAppState().programFolder, 2)));
    SetCurrentLanguageIndex(2);
    support_test::ResetPageHost();
  }
  void TearDown() override {
    CloseLanguageList();
    test::PumpFor(50);
  }
};

// Presses and releases the left button over the centre of row i (0-based).
void ClickRow(CMenuEx* list, int row) {
  const RECT r = list->Items()[static_cast<std::size_t>(row)].rect;
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::SendMessageW(*list, WM_MOUSEMOVE, 0, at);
  ::SendMessageW(*list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(*list, WM_LBUTTONUP, 0, at);
}

TEST_F(LanguageList, OpensBesideTheButtonWithTwelveRows) {
  CMenuEx* list = OpenLanguageList(&PageHost(), kButtonOnScreen);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(OpenLanguageListNow(), list);
  const RECT placed = list->GetWindowRect();
  EXPECT_EQ(placed.left, 300 - 4);
  EXPECT_EQ(placed.top, 718 - 287);
  EXPECT_EQ(placed.right - placed.left, 116);
  EXPECT_EQ(placed.bottom - placed.top, 273);
  ASSERT_EQ(list->Items().size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const LanguageRow& row = LanguageTable()[i];
    EXPECT_EQ(list->Items()[i].value, row.index);
    EXPECT_EQ(list->Items()[i].text, reinterpret_cast<const wchar_t*>(row.displayName));
    EXPECT_EQ(list->Items()[i].separator, 0);
    // Each row shows its picture.
    EXPECT_EQ(list->Items()[i].pictureWidth, kLanguageListPictureSize.width);
  }
  EXPECT_FALSE(list->UsesColourKey());
  // Hover over German for the picture.
  const RECT german = list->Items()[4].rect;
  ::SendMessageW(*list, WM_MOUSEMOVE, 0, MAKELPARAM(german.left + 20, german.top + 8));
  test::PumpFor(100);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"language_list.png");
}

TEST_F(LanguageList, ChoosingARowSwitchesTheTextsAndStoresTheIndex) {
  CMenuEx* list = OpenLanguageList(&PageHost(), kButtonOnScreen);
  ASSERT_NE(list, nullptr);
  const HWND window = *list;
  ClickRow(list, 4);
  const auto chosen = PageHost().Take(0x401);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].wParam, 0u);
  ASSERT_EQ(chosen[0].lParam, 5);
  EXPECT_TRUE(IsLanguageChoice(chosen[0].wParam, chosen[0].lParam));

  // What the keyboard page does with it.
  HBITMAP flag = LoadLanguageFlag(static_cast<int>(chosen[0].lParam));
  EXPECT_NE(flag, nullptr);
  ::DeleteObject(flag);
  EXPECT_TRUE(SwitchLanguage(static_cast<int>(chosen[0].lParam)));
  EXPECT_EQ(GetText(StringId::str_restore), u"Zur\u00fccksetzen");
  EXPECT_EQ(CurrentLanguageIndex(), 5);
  EXPECT_NE(StoredSettings().find("value=5"), std::string::npos);
  // The list closes and is forgotten; its close notice still reaches the page.
  EXPECT_EQ(OpenLanguageListNow(), nullptr);
  test::PumpFor(50);
  EXPECT_FALSE(::IsWindow(window));
  const auto closed = PageHost().Take(0x401);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].lParam, 0);
  EXPECT_FALSE(IsLanguageChoice(closed[0].wParam, closed[0].lParam));
  EXPECT_EQ(ReadLanguageIndex(TheAppState().programFolder), 5);
  // With no list open only the direct request counts (an import asks for its language so).
  EXPECT_FALSE(IsLanguageChoice(0, 3));
  EXPECT_TRUE(IsLanguageChoice(0x110, 3));
  EXPECT_FALSE(IsLanguageChoice(0x110, 0));
  // Only languages 1 to 12, whatever the width of lParam.
  EXPECT_TRUE(IsLanguageChoice(0x110, 12));
  for (LPARAM outside : {LPARAM{13}, LPARAM{-1}, LPARAM{0x7FFFFFFF}}) EXPECT_FALSE(IsLanguageChoice(0x110, outside));
  if constexpr (sizeof(LPARAM) > 4) {
    EXPECT_FALSE(IsLanguageChoice(0x110, static_cast<LPARAM>(0x100000002LL)));
  }
}

TEST_F(LanguageList, AMissingLanguageFileKeepsTheTextsButStoresTheIndex) {
  ASSERT_TRUE(SwitchLanguage(5));
  // Korean's file is not in this program folder.
  EXPECT_FALSE(SwitchLanguage(4));
  EXPECT_EQ(GetText(StringId::str_restore), u"Zur\u00fccksetzen");
  EXPECT_EQ(CurrentLanguageIndex(), 4);
  EXPECT_EQ(ReadLanguageIndex(TheAppState().programFolder), 4);
  // Its flag is there all the same.
  HBITMAP flag = LoadLanguageFlag(4);
  EXPECT_NE(flag, nullptr);
  ::DeleteObject(flag);
  EXPECT_EQ(LoadLanguageFlag(0), nullptr);
  EXPECT_EQ(LoadLanguageFlag(13), nullptr);
}

TEST_F(LanguageList, AListThatClosedItselfIsForgotten) {
  CMenuEx* list = OpenLanguageList(&PageHost(), kButtonOnScreen);
  ASSERT_NE(list, nullptr);
  const HWND window = *list;
  // Another window is activated: the list closes by itself and tells the page.
  ::SendMessageW(window, WM_NCACTIVATE, FALSE, 0);
  test::PumpFor(50);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(OpenLanguageListNow(), nullptr);
  const auto closed = PageHost().Take(0x401);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].lParam, 0);
  // Opening again and switching touch no freed list.
  CMenuEx* again = OpenLanguageList(&PageHost(), kButtonOnScreen);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(OpenLanguageListNow(), again);
  CloseLanguageList();
  EXPECT_EQ(OpenLanguageListNow(), nullptr);
}

TEST_F(LanguageList, OpeningAgainClosesTheListThatIsOpen) {
  CMenuEx* first = OpenLanguageList(&PageHost(), kButtonOnScreen);
  ASSERT_NE(first, nullptr);
  const HWND firstWindow = *first;
  CMenuEx* second = OpenLanguageList(&PageHost(), kButtonOnScreen);
  ASSERT_NE(second, nullptr);
  test::PumpFor(50);
  EXPECT_FALSE(::IsWindow(firstWindow));
  EXPECT_TRUE(::IsWindow(*second));
  EXPECT_EQ(OpenLanguageListNow(), second);
}

}  // namespace
