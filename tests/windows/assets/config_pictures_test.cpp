// The configuration program's pictures: the skin files load as bitmaps at their windows'
// sizes, and every resource id the windows ask for is bound with its size.
#include <gtest/gtest.h>

#include "layout/dialog_layout.h"
#include "layout/key_setting_layout.h"
#include "layout/keyboard_page_layout.h"
#include "layout/lighting_page_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/main_window_layout.h"
#include "layout/resource_ids.h"
#include "resource_reading.h"

namespace {

std::wstring Wide(const char* text) { return std::wstring(text, text + strlen(text)); }

TEST(SkinFiles, LoadFromTheSkinsFolderAtTheirWindowsSize) {
  struct Case {
    SkinFiles files;
    Size size;
  };
  const Case cases[] = {{kMainWindowSkins, kMainWindowSize},     {kKeyboardPageSkins, kKeyboardPageSize},
                        {kLightingPageSkins, kLightingPageSize}, {kSupportPageSkins, kSupportPageSize},
                        {kKeySettingSkins, kKeySettingSize},     {kBaseEditorSkins, kEditorSize},
                        {kComboEditorSkins, kEditorSize},        {kMacroEditorSkins, kEditorSize},
                        {kAdvancedEditorSkins, kEditorSize},     {kMessageBoxSkins, kMessageBoxSize}};
  // Tests run in the programs' folder, so the programs' relative names apply.
  for (const Case& c : cases) {
    for (const char* file : {c.files.normal, c.files.down, c.files.over}) {
      BitmapFacts facts = Facts(static_cast<HBITMAP>(
          LoadImageW(nullptr, Wide(file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
      ASSERT_TRUE(facts.loaded) << file;
      EXPECT_EQ(facts.width, c.size.width) << file;
      EXPECT_EQ(facts.height, c.size.height) << file;
    }
  }
}

TEST(BitmapResources, HaveTheirSizes) {
  struct Case {
    int id;
    Size size;
  };
  std::vector<Case> cases = {{kMacroPageNormalBitmap, kMacroPageSize},
                             {kMacroPageHoverBitmap, kMacroPageHoverPressedSize},
                             {kMacroPagePressedBitmap, kMacroPageHoverPressedSize},
                             {kScrollBarSkinBitmap, kScrollBarSkinSize}};
  for (const LanguagePictures& language : kLanguagePictures) cases.push_back({language.flagBitmap, kFlagSize});
  for (const Case& c : cases) {
    BitmapFacts facts = BitmapResource(c.id);
    ASSERT_TRUE(facts.loaded) << c.id;
    EXPECT_EQ(facts.width, c.size.width) << c.id;
    EXPECT_EQ(facts.height, c.size.height) << c.id;
  }
}

TEST(PngResources, AreBoundUnderTheirTypeWithTheirSizes) {
  struct Case {
    int id;
    Size size;
  };
  std::vector<Case> cases = {{kLanguagePopupBackgroundPng, kPopupBackgroundSize}};
  for (const LanguagePictures& language : kLanguagePictures) {
    cases.push_back({language.listPicture, kLanguageListPictureSize});
  }
  for (const Case& c : cases) {
    ResourceBytes png = FindResourceBytes(c.id, L"PNG");
    ASSERT_GE(png.size, 24u) << c.id;
    EXPECT_EQ(memcmp(png.data, "\x89PNG\r\n\x1a\n", 8), 0) << c.id;
    auto bigEndian = [](const uint8_t* p) { return p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; };
    EXPECT_EQ(bigEndian(png.data + 16), c.size.width) << c.id;
    EXPECT_EQ(bigEndian(png.data + 20), c.size.height) << c.id;
  }
}

TEST(IconResources, LoadAtTrayAndWindowSizes) {
  for (int id : {kProgramIconResource, kTrayConfigurationIconResource, kTrayExitIconResource}) {
    for (int size : {16, 32}) {
      HICON icon = static_cast<HICON>(
          LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
      ASSERT_NE(icon, nullptr) << id;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info)) << id;
      EXPECT_EQ(Facts(info.hbmColor).width, size) << id;
      DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
  }
}

}  // namespace
