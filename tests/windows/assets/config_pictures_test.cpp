// The configuration program's pictures: the skin files load as bitmaps at their windows'
// sizes, and every resource id the windows ask for is bound with its size.
#include <gtest/gtest.h>

#include <algorithm>

#include "resource_reading.h"
// The GDI+ headers expect unqualified min and max, and the Windows headers before them.
using std::max;
using std::min;
#include <gdiplus.h>

#include "i18n/wide_text.h"
#include "layout/dialog_layout.h"
#include "layout/key_setting_layout.h"
#include "layout/keyboard_page_layout.h"
#include "layout/lighting_page_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/main_window_layout.h"
#include "layout/resource_ids.h"
#include "layout/scale.h"
#include "resource_reading.h"

namespace {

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
      BitmapFacts facts = Facts(static_cast<HBITMAP>(LoadImageW(nullptr, AsciiToWideString(file).c_str(), IMAGE_BITMAP,
                                                                0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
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
  // Every set is bound, each picture at its size times the set's scale.
  for (int percent : kSkinSetPercents) {
    const Scale scale = Scale::FromPercent(percent);
    for (const Case& c : cases) {
      const int id = ScaledResourceId(c.id, percent);
      BitmapFacts facts = BitmapResource(id);
      ASSERT_TRUE(facts.loaded) << id;
      EXPECT_EQ(facts.width, scale(c.size.width)) << id;
      EXPECT_EQ(facts.height, scale(c.size.height)) << id;
    }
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
  for (int percent : kSkinSetPercents) {
    const Scale scale = Scale::FromPercent(percent);
    for (const Case& c : cases) {
      const int id = ScaledResourceId(c.id, percent);
      ResourceBytes png = FindResourceBytes(id, L"PNG");
      ASSERT_GE(png.size, 24u) << id;
      EXPECT_EQ(memcmp(png.data, "\x89PNG\r\n\x1a\n", 8), 0) << id;
      auto bigEndian = [](const uint8_t* p) { return p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; };
      EXPECT_EQ(bigEndian(png.data + 16), scale(c.size.width)) << id;
      EXPECT_EQ(bigEndian(png.data + 20), scale(c.size.height)) << id;
    }
  }
}

TEST(IconResources, TrayIconsHoldTheMenusScaledSizes) {
  // The tray menu draws them at 16 pixels times its scale.
  for (int id : {kTrayConfigurationIconResource, kTrayExitIconResource}) {
    for (int percent : kSkinSetPercents) {
      const int size = Scale::FromPercent(percent)(kTrayIconSize.width);
      ResourceBytes group = FindResourceBytes(id, RT_GROUP_ICON);
      ASSERT_GE(group.size, 6u) << id;
      bool found = false;
      const int count = group.data[4] | group.data[5] << 8;
      for (int i = 0; i < count && 6u + 14u * static_cast<unsigned>(i + 1) <= group.size; ++i) {
        found = found || group.data[6 + 14 * i] == size;
      }
      EXPECT_TRUE(found) << id << " has no " << size << " pixel picture";
    }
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

// The keyboard page cuts its outline where its picture holds the key colour exactly.
TEST(SkinFiles, KeyboardPageCornersHoldTheKeyColourAfterLoading) {
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, AsciiToWideString(kKeyboardPageSkins.normal).c_str(),
                                                   IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(228, 0, 127));
  EXPECT_EQ(GetPixel(dc, kKeyboardPageSize.width - 1, kKeyboardPageSize.height - 1), RGB(228, 0, 127));
  EXPECT_NE(GetPixel(dc, kKeyboardPageSize.width / 2, kKeyboardPageSize.height / 2), RGB(228, 0, 127));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

class GdiplusPictures : public testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

// The PNG skins are read with GDI+; the slider cuts its outline by its top-left pixel.
TEST_F(GdiplusPictures, PngSkinsLoadAtTheirSizes) {
  struct Case {
    const char* file;
    Size size;
  };
  std::vector<Case> cases = {{kSliderThumbFile, kSliderThumbSize},
                             {kProgressBarFile, kProgressSize},
                             {kProgressFillFile, kProgressSize}};
  for (const ListRowPictures& row : kListRowPictures) {
    cases.push_back({row.normal, kListRowPictureSize});
    cases.push_back({row.selected, kListRowPictureSize});
  }
  for (const Case& c : cases) {
    Gdiplus::Bitmap picture(AsciiToWideString(c.file).c_str());
    ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok) << c.file;
    EXPECT_EQ(static_cast<int>(picture.GetWidth()), c.size.width) << c.file;
    EXPECT_EQ(static_cast<int>(picture.GetHeight()), c.size.height) << c.file;
  }
  Gdiplus::Bitmap thumb(AsciiToWideString(kSliderThumbFile).c_str());
  Gdiplus::Color corner;
  ASSERT_EQ(thumb.GetPixel(0, 0, &corner), Gdiplus::Ok);
  EXPECT_EQ(corner.GetValue(), 0xFFE4007Fu);
}

}  // namespace
