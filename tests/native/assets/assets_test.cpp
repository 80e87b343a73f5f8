// Reads back what the generator wrote: every picture a window loads, at the size the layout
// tables give it; the key colour only where outlines are cut; icons, cursors and the sound
// in their exact formats.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "layout/capture_layout.h"
#include "layout/dialog_layout.h"
#include "layout/key_setting_layout.h"
#include "layout/keyboard_page_layout.h"
#include "layout/lighting_page_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/main_window_layout.h"
#include "layout/resource_ids.h"
#include "layout/scale.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

std::string SkinPath(const char* programPath) {
  std::string path = std::string(TAVIX_BIN_DIR) + "/" + programPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
std::string ResourcePath(const std::string& file) { return std::string(TAVIX_RESOURCE_DIR) + "/" + file; }

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// A 24-bit bottom-up BMP as the programs' picture loader reads it.
struct Bitmap {
  bool valid = false;
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  Rgb At(int x, int y) const {
    size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    size_t at = U32(bytes, 10) + (height - 1 - y) * row + x * 3;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

Bitmap LoadBmp(const std::string& path) {
  Bitmap bmp;
  bmp.bytes = ReadFile(path);
  if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') return bmp;
  if (U32(bmp.bytes, 14) != 40 || U16(bmp.bytes, 28) != 24 || U32(bmp.bytes, 30) != 0) return bmp;
  bmp.width = static_cast<int>(U32(bmp.bytes, 18));
  bmp.height = static_cast<int>(U32(bmp.bytes, 22));
  size_t row = (static_cast<size_t>(bmp.width) * 3 + 3) & ~size_t{3};
  bmp.valid = bmp.height > 0 && U32(bmp.bytes, 2) == bmp.bytes.size() &&
              bmp.bytes.size() == U32(bmp.bytes, 10) + row * bmp.height;
  return bmp;
}

const Rgb kKey{228, 0, 127};

bool HasKeyColour(const Bitmap& bmp) {
  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      if (bmp.At(x, y) == kKey) return true;
    }
  }
  return false;
}

struct SkinSetCase {
  SkinFiles files;
  Size size;
  bool cutOutline;
};

class SkinSets : public testing::TestWithParam<SkinSetCase> {};

TEST_P(SkinSets, AllThreeLooksExistAtTheWindowsSizeAtEveryScale) {
  const SkinSetCase& c = GetParam();
  for (int percent : kSkinSetPercents) {
    const Size size = Scale::FromPercent(percent)(c.size);
    for (const char* skin : {c.files.normal, c.files.down, c.files.over}) {
      const std::string file = SkinPathForPercent(skin, percent);
      Bitmap bmp = LoadBmp(SkinPath(file.c_str()));
      ASSERT_TRUE(bmp.valid) << file;
      EXPECT_EQ(bmp.width, size.width) << file;
      EXPECT_EQ(bmp.height, size.height) << file;
      // The key colour cuts a window's outline; anywhere else it would show as a pink spot.
      EXPECT_EQ(HasKeyColour(bmp), c.cutOutline) << file;
      if (c.cutOutline) {
        EXPECT_EQ(bmp.At(0, 0), kKey) << file;
        EXPECT_NE(bmp.At(bmp.width / 2, bmp.height / 2), kKey) << file;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SkinSets,
    testing::Values(SkinSetCase{kMainWindowSkins, kMainWindowSize, false},
                    SkinSetCase{kKeyboardPageSkins, kKeyboardPageSize, true},
                    SkinSetCase{kLightingPageSkins, kLightingPageSize, false},
                    SkinSetCase{kSupportPageSkins, kSupportPageSize, false},
                    SkinSetCase{kKeySettingSkins, kKeySettingSize, false},
                    SkinSetCase{kBaseEditorSkins, kEditorSize, false},
                    SkinSetCase{kComboEditorSkins, kEditorSize, false},
                    SkinSetCase{kMacroEditorSkins, kEditorSize, false},
                    SkinSetCase{kAdvancedEditorSkins, kEditorSize, false},
                    SkinSetCase{kMessageBoxSkins, kMessageBoxSize, false}));

TEST(SkinSets, DownAndOverLooksDifferFromNormalUnderTheButtons) {
  Bitmap normal = LoadBmp(SkinPath(kKeyboardPageSkins.normal));
  Bitmap down = LoadBmp(SkinPath(kKeyboardPageSkins.down));
  Bitmap over = LoadBmp(SkinPath(kKeyboardPageSkins.over));
  ASSERT_TRUE(normal.valid && down.valid && over.valid);
  for (const KeyButtonLayout& key : kKeyButtons) {
    int x = (key.rect.left + key.rect.right) / 2, y = key.rect.top + 6;
    EXPECT_NE(normal.At(x, y), down.At(x, y)) << key.position;
    EXPECT_NE(normal.At(x, y), over.At(x, y)) << key.position;
  }
}

struct BitmapCase {
  std::string file;
  Size size;
};

class ResourceBitmaps : public testing::TestWithParam<BitmapCase> {};

TEST_P(ResourceBitmaps, HaveTheirSize) {
  Bitmap bmp = LoadBmp(ResourcePath(GetParam().file));
  ASSERT_TRUE(bmp.valid) << GetParam().file;
  EXPECT_EQ(bmp.width, GetParam().size.width);
  EXPECT_EQ(bmp.height, GetParam().size.height);
  EXPECT_FALSE(HasKeyColour(bmp));
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ResourceBitmaps,
    testing::Values(BitmapCase{"macro_page_normal.bmp", kMacroPageSize},
                    BitmapCase{"macro_page_hover.bmp", kMacroPageHoverPressedSize},
                    BitmapCase{"macro_page_pressed.bmp", kMacroPageHoverPressedSize},
                    BitmapCase{"scroll_bar.bmp", kScrollBarSkinSize},
                    BitmapCase{"confirmation_bar_normal.bmp", kConfirmationBarSize},
                    BitmapCase{"confirmation_bar_highlighted.bmp", kConfirmationBarSize},
                    BitmapCase{"flag_cn.bmp", kFlagSize}, BitmapCase{"flag_nl.bmp", kFlagSize},
                    BitmapCase{"flag_en.bmp", kFlagSize}, BitmapCase{"flag_fr.bmp", kFlagSize},
                    BitmapCase{"flag_de.bmp", kFlagSize}, BitmapCase{"flag_it.bmp", kFlagSize},
                    BitmapCase{"flag_kr.bmp", kFlagSize}, BitmapCase{"flag_pt.bmp", kFlagSize},
                    BitmapCase{"flag_ru.bmp", kFlagSize}, BitmapCase{"flag_es.bmp", kFlagSize},
                    BitmapCase{"flag_ua.bmp", kFlagSize}));

// PNGs are read with the library that wrote them; the size is what matters to the programs.
struct PngCase {
  std::string path;
  Size size;
};

class PngPictures : public testing::TestWithParam<PngCase> {};

TEST_P(PngPictures, HaveTheirSize) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(GetParam().path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << GetParam().path;
  EXPECT_EQ(cairo_image_surface_get_width(png), GetParam().size.width);
  EXPECT_EQ(cairo_image_surface_get_height(png), GetParam().size.height);
  cairo_surface_destroy(png);
}

std::vector<PngCase> PngCases() {
  std::vector<PngCase> cases = {
      {SkinPath(kSliderThumbFile), kSliderThumbSize},
      {SkinPath(kProgressBarFile), kProgressSize},
      {SkinPath(kProgressFillFile), kProgressSize},
      {ResourcePath("language_popup.png"), kPopupBackgroundSize},
  };
  for (const ListRowPictures& row : kListRowPictures) {
    cases.push_back({SkinPath(row.normal), kListRowPictureSize});
    cases.push_back({SkinPath(row.selected), kListRowPictureSize});
  }
  for (const char* country : {"cn", "nl", "en", "fr", "de", "it", "kr", "pt", "ru", "es", "ua"}) {
    cases.push_back({ResourcePath(std::string("list_") + country + ".png"), kLanguageListPictureSize});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngPictures, testing::ValuesIn(PngCases()));

uint32_t PngPixel(cairo_surface_t* png, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(png);
  return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(png) + x * 4);
}

TEST(SliderThumb, CornerHoldsTheKeyColourAndTheBodyDoesNot) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(SkinPath(kSliderThumbFile).c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(PngPixel(png, 0, 0), 0xFFE4007Fu);
  EXPECT_NE(PngPixel(png, kSliderThumbSize.width / 2, kSliderThumbSize.height / 2) & 0xFFFFFF, 0xE4007Fu);
  cairo_surface_destroy(png);
}

TEST(ProgressPictures, FillPictureDiffersOnlyInsideTheFillRange) {
  cairo_surface_t* bar = cairo_image_surface_create_from_png(SkinPath(kProgressBarFile).c_str());
  cairo_surface_t* fill = cairo_image_surface_create_from_png(SkinPath(kProgressFillFile).c_str());
  // The fill picture is shown from the window's left edge, so left of the range it must match.
  for (int y = 0; y < kProgressSize.height; ++y) {
    for (int x = 0; x < kProgressFillRange.left; ++x) {
      ASSERT_EQ(PngPixel(bar, x, y), PngPixel(fill, x, y)) << x << ", " << y;
    }
  }
  int middle = (kProgressFillRange.top + kProgressFillRange.bottom) / 2;
  EXPECT_NE(PngPixel(bar, kProgressFillRange.left + 20, middle), PngPixel(fill, kProgressFillRange.left + 20, middle));
  cairo_surface_destroy(bar);
  cairo_surface_destroy(fill);
}

TEST(LightingPicture, SwatchesShowTheirColours) {
  Bitmap bmp = LoadBmp(SkinPath(kLightingPageSkins.normal));
  ASSERT_TRUE(bmp.valid);
  for (const ColourSwatch& swatch : kColourSwatches) {
    Rgb seen = bmp.At((swatch.rect.left + swatch.rect.right) / 2, (swatch.rect.top + swatch.rect.bottom) / 2);
    EXPECT_NEAR(seen.red, swatch.colour.red, 1) << swatch.rect.left << ", " << swatch.rect.top;
    EXPECT_NEAR(seen.green, swatch.colour.green, 1) << swatch.rect.left << ", " << swatch.rect.top;
    EXPECT_NEAR(seen.blue, swatch.colour.blue, 1) << swatch.rect.left << ", " << swatch.rect.top;
  }
}

TEST(LightingPicture, PickerBandHoldsAFullHueSweep) {
  Bitmap bmp = LoadBmp(SkinPath(kLightingPageSkins.normal));
  ASSERT_TRUE(bmp.valid);
  bool sawRed = false, sawGreen = false, sawBlue = false;
  for (int x = kPickerBand.left; x < kPickerBand.right; ++x) {
    for (int y = kPickerBand.top; y < kPickerBand.bottom; ++y) {
      Rgb c = bmp.At(x, y);
      // Every picked colour is fully saturated and bright, and a column is one colour.
      ASSERT_EQ(std::max({c.red, c.green, c.blue}), 255) << x << ", " << y;
      ASSERT_EQ(std::min({c.red, c.green, c.blue}), 0) << x << ", " << y;
      ASSERT_EQ(c, bmp.At(x, kPickerBand.top)) << x << ", " << y;
    }
    Rgb c = bmp.At(x, kPickerBand.top);
    sawRed |= c == Rgb{255, 0, 0} || (c.red == 255 && c.green < 8 && c.blue < 8);
    sawGreen |= c.green == 255 && c.red < 8 && c.blue < 8;
    sawBlue |= c.blue == 255 && c.red < 8 && c.green < 8;
  }
  EXPECT_TRUE(sawRed && sawGreen && sawBlue);
}

// Icon and cursor directories: type, count, and each entry's size and hot spot.
struct IconEntry {
  int width, height, hotX, hotY;
};
std::vector<IconEntry> ReadIconDirectory(const std::string& path, uint16_t type) {
  std::vector<uint8_t> b = ReadFile(path);
  std::vector<IconEntry> entries;
  if (b.size() < 6 || U16(b, 0) != 0 || U16(b, 2) != type) return entries;
  for (int i = 0; i < U16(b, 4); ++i) {
    size_t at = 6 + 16 * i;
    uint32_t size = U32(b, at + 8), offset = U32(b, at + 12);
    if (offset + size > b.size() || U32(b, offset) != 40) return {};
    entries.push_back({b[at] ? b[at] : 256, b[at + 1] ? b[at + 1] : 256, U16(b, at + 4), U16(b, at + 6)});
  }
  return entries;
}

// The tray menu draws its icons at 16 pixels times the scale (20 at 125 %, 24 at 150 %,
// 32 at 200 %).
TEST(Icons, HoldTheSizesTheProgramsAskFor) {
  struct Case {
    std::string file;
    std::vector<int> sizes;
  };
  for (const Case& c : {Case{"program.ico", {16, 32, 48}}, Case{"tray_configuration.ico", {16, 20, 24, 32}},
                        Case{"tray_exit.ico", {16, 20, 24, 32}}, Case{"clipcam.ico", {16, 32, 48}}}) {
    auto entries = ReadIconDirectory(ResourcePath(c.file), 1);
    ASSERT_EQ(entries.size(), c.sizes.size()) << c.file;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].width, c.sizes[i]) << c.file;
      EXPECT_EQ(entries[i].height, c.sizes[i]) << c.file;
      EXPECT_EQ(entries[i].hotX, 1) << c.file << ": planes";
      EXPECT_EQ(entries[i].hotY, 32) << c.file << ": bits per pixel";
    }
  }
}

TEST(Cursors, HaveTheirHotSpots) {
  for (auto [file, hotSpot] : {std::pair{"pointing_hand.cur", kPointingHandHotSpot},
                               std::pair{"arrow.cur", kArrowHotSpot}}) {
    auto entries = ReadIconDirectory(ResourcePath(file), 2);
    ASSERT_EQ(entries.size(), 1u) << file;
    EXPECT_EQ(entries[0].width, kCursorSize.width) << file;
    EXPECT_EQ(entries[0].height, kCursorSize.height) << file;
    EXPECT_EQ(entries[0].hotX, hotSpot.x) << file;
    EXPECT_EQ(entries[0].hotY, hotSpot.y) << file;
  }
}

TEST(CaptureSound, IsPcmStereo44100Hz16BitWithItsExactLength) {
  std::vector<uint8_t> b = ReadFile(ResourcePath("shutter.wav"));
  const SoundFormat& f = kCaptureSoundFormat;
  ASSERT_EQ(b.size(), 44u + f.dataBytes);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(U32(b, 4), 36 + f.dataBytes);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1);  // PCM
  EXPECT_EQ(U16(b, 22), 2);
  EXPECT_EQ(U32(b, 24), 44100u);
  EXPECT_EQ(U32(b, 28), 44100u * 4);
  EXPECT_EQ(U16(b, 32), 4);
  EXPECT_EQ(U16(b, 34), 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(U32(b, 40), 104896u);
  EXPECT_EQ(f.dataBytes, 104896u);
  // Audible, not clipped, and ending in silence.
  int peak = 0;
  for (size_t at = 44; at < b.size(); at += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(U16(b, at))));
  EXPECT_GT(peak, 16000);
  EXPECT_LT(peak, 32767);
  for (size_t at = b.size() - 16; at < b.size(); at += 2) EXPECT_EQ(static_cast<int16_t>(U16(b, at)), 0);
}

}  // namespace
