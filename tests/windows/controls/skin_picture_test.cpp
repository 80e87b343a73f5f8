// Picture files of every kind the bitmap reader decodes, and damaged ones, through the
// loader the windows use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "controls/skin_picture.h"
#include "window_test_support.h"

namespace {

void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

struct PictureFile {
  int width;
  int height;  // negative: rows top down
  uint16_t bitCount;
  uint32_t compression = BI_RGB;
  uint32_t headerSize = 40;
  std::vector<uint32_t> colours;  // the colour table; with bit fields the three masks
  std::vector<uint8_t> rows;      // as stored, each padded to 4 bytes

  std::vector<uint8_t> Bytes() const {
    const bool masksInHeader = compression == BI_BITFIELDS && headerSize > 40;
    const uint32_t offset = 14 + headerSize + (masksInHeader ? 0 : 4 * static_cast<uint32_t>(colours.size()));
    std::vector<uint8_t> file(offset, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 10, offset);
    Put32(file, 14, headerSize);
    Put32(file, 18, static_cast<uint32_t>(width));
    Put32(file, 22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = static_cast<uint8_t>(bitCount);
    Put32(file, 30, compression);
    if (bitCount <= 8) Put32(file, 46, static_cast<uint32_t>(colours.size()));
    for (std::size_t i = 0; i < colours.size(); ++i) Put32(file, 54 + 4 * i, colours[i]);
    file.insert(file.end(), rows.begin(), rows.end());
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
  }
};

std::filesystem::path Write(const std::vector<uint8_t>& bytes, const wchar_t* name) {
  const auto path = test::TempFolder(L"tavix_skin_picture_test") / name;
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (file != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

struct ReadableCase {
  const char* what;
  PictureFile file;
  std::vector<uint32_t> pixels;  // top down, 0xRRGGBB
  uint32_t significant = 0xFFFFFF;  // the bits the system must keep (16-bit channels have 5 or 6)
};

TEST(LoadPictureFile, DecodesEveryKindOfBitmapFile) {
  const ReadableCase cases[] = {
      {"8 bits, two colours, bottom up",
       {2, 2, 8, BI_RGB, 40, {kRed, kGreen}, {1, 0, 0, 0, 0, 1, 0, 0}},
       {kRed, kGreen, kGreen, kRed}},
      {"4 bits, three colours, top down", {3, -1, 4, BI_RGB, 40, {kRed, kGreen, kBlue}, {0x01, 0x20, 0, 0}},
       {kRed, kGreen, kBlue}},
      {"1 bit, a row over one byte", {9, 1, 1, BI_RGB, 40, {0, kWhite}, {0xAA, 0x80, 0, 0}},
       {kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0, kWhite}},
      {"16 bits, 5 bits a channel", {2, 1, 16, BI_RGB, 40, {}, {0x00, 0x7C, 0x1F, 0x00}}, {kRed, kBlue}, 0xF8F8F8},
      {"16 bits with masks", {2, 1, 16, BI_BITFIELDS, 40, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}},
       {kRed, kGreen}, 0xF8FCF8},
      {"32 bits, masks in a newer header, channels swapped",
       {1, 1, 32, BI_BITFIELDS, 124, {0x0000FF, 0x00FF00, 0xFF0000}, {0x56, 0x34, 0x12, 0x00}},
       {0x563412}},
      {"24 bits, top down", {1, -2, 24, BI_RGB, 40, {}, {0x56, 0x34, 0x12, 0, 0xFF, 0, 0, 0}}, {0x123456, kBlue}},
  };
  for (const ReadableCase& c : cases) {
    SCOPED_TRACE(c.what);
    CBitmap loaded;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(LoadPictureFile(Write(c.file.Bytes(), L"readable.bmp").c_str(), loaded, width, height));
    EXPECT_EQ(width, c.file.width);
    EXPECT_EQ(height, std::abs(c.file.height));
    std::vector<uint32_t> pixels = test::ReadPixels(loaded);
    for (uint32_t& p : pixels) p &= c.significant;
    std::vector<uint32_t> expected = c.pixels;
    for (uint32_t& p : expected) p &= c.significant;
    EXPECT_EQ(pixels, expected);
  }
}

struct DamagedCase {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
};

TEST(LoadPictureFile, LeavesNoPictureForADamagedBitmapFile) {
  // A two-colour 8-bit picture: its table of two colours ends where the pixels begin, at 62.
  const PictureFile sound{2, 2, 8, BI_RGB, 40, {kRed, kGreen}, {1, 0, 0, 0, 0, 1, 0, 0}};
  const DamagedCase cases[] = {
      {"pixel offset 0", [](auto& f) { Put32(f, 10, 0); }},
      {"pixel offset below the file header", [](auto& f) { Put32(f, 10, 6); }},
      {"pixel offset inside the info header", [](auto& f) { Put32(f, 10, 30); }},
      {"pixel offset past the end", [](auto& f) { Put32(f, 10, 0x7FFFFFF0); }},
      {"a colour table of 256 running past the pixel offset", [](auto& f) { Put32(f, 46, 256); }},
      {"a colour table past the end of the file",
       [](auto& f) {
         Put32(f, 46, 256);
         Put32(f, 10, 62 + 1016);
       }},
      {"pixel data cut short", [](auto& f) { f.resize(f.size() - 1); }},
      {"huge width", [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
      {"huge height", [](auto& f) { Put32(f, 22, 0x80000000u); }},
      {"unknown header size", [](auto& f) { Put32(f, 14, 0xFFFFFFF0u); }},
      {"header cut short", [](auto& f) { f.resize(30); }},
      {"run-length coded, which the reader does not decode", [](auto& f) { Put32(f, 30, BI_RLE8); }},
  };
  int width = 0;
  int height = 0;
  {
    CBitmap undamaged;
    ASSERT_TRUE(LoadPictureFile(Write(sound.Bytes(), L"sound.bmp").c_str(), undamaged, width, height));
  }
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = sound.Bytes();
    c.damage(bytes);
    CBitmap loaded(test::MakeBitmap(4, 4, [](int, int) { return 0u; }));
    width = height = 7;
    EXPECT_FALSE(LoadPictureFile(Write(bytes, L"damaged.bmp").c_str(), loaded, width, height));
    EXPECT_FALSE(loaded) << "the earlier picture is released and no other takes its place";
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
  }
}

}  // namespace
