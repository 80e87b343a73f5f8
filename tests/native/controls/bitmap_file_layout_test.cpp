#include "controls/bitmap_file_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// The headers a bitmap file is made from; BitmapFile lays out a consistent file for them.
struct Headers {
  uint32_t headerSize = 40;
  int32_t width = 3;
  int32_t height = 2;
  uint16_t planes = 1;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  uint32_t gap = 0;  // bytes between the colour table and the pixels
};

void Put16(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> BitmapFile(const Headers& h) {
  const bool masksAfterHeader = h.compression == 3 && h.headerSize == 40;
  const uint32_t colours = h.bitCount <= 8 && h.coloursUsed == 0 ? 1u << h.bitCount : h.coloursUsed;
  const uint32_t offset = 14 + h.headerSize + (masksAfterHeader ? 12 : 0) + colours * 4 + h.gap;
  const uint32_t rows = static_cast<uint32_t>(h.height < 0 ? -h.height : h.height);
  const uint32_t stride = (static_cast<uint32_t>(h.width) * h.bitCount + 31) / 32 * 4;
  std::vector<uint8_t> file(offset + stride * rows, 0x5A);
  std::fill(file.begin(), file.begin() + offset, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  Put32(file, 10, offset);
  Put32(file, 14, h.headerSize);
  Put32(file, 18, static_cast<uint32_t>(h.width));
  Put32(file, 22, static_cast<uint32_t>(h.height));
  Put16(file, 26, h.planes);
  Put16(file, 28, h.bitCount);
  Put32(file, 30, h.compression);
  Put32(file, 46, h.coloursUsed);
  if (h.compression == 3) {
    Put32(file, 54, h.bitCount == 16 ? 0xF800 : 0xFF0000);
    Put32(file, 58, h.bitCount == 16 ? 0x07E0 : 0x00FF00);
    Put32(file, 62, h.bitCount == 16 ? 0x001F : 0x0000FF);
  }
  return file;
}

BitmapFileLayout Layout(const std::vector<uint8_t>& file) { return ReadBitmapFileLayout(file); }

struct RefusedCase {
  const char* what;
  Headers headers;
  std::function<void(std::vector<uint8_t>&)> damage;
  BitmapFileStatus status = BitmapFileStatus::kDamaged;
};

void SetOffset(std::vector<uint8_t>& file, uint32_t offset) { Put32(file, 10, offset); }

TEST(BitmapFileLayout, RefusesFilesWhoseHeadersDoNotFitTheFile) {
  const auto none = [](std::vector<uint8_t>&) {};
  const Headers palette{};  // 3 x 2, 8 bits: a 1,024-byte colour table, pixels at 1,078
  const Headers trueColour{.bitCount = 24};
  const RefusedCase cases[] = {
      {"pixel offset 0", palette, [](auto& f) { SetOffset(f, 0); }},
      {"pixel offset below the file header", palette, [](auto& f) { SetOffset(f, 13); }},
      {"pixel offset inside the info header", trueColour, [](auto& f) { SetOffset(f, 40); }},
      {"pixel offset inside the colour table", palette, [](auto& f) { SetOffset(f, 1074); }},
      {"pixel offset past the end", palette, [](auto& f) { SetOffset(f, static_cast<uint32_t>(f.size() + 1)); }},
      {"pixel offset at the end", palette, [](auto& f) { SetOffset(f, static_cast<uint32_t>(f.size())); }},
      {"pixel offset near 4 GB", palette, [](auto& f) { SetOffset(f, 0xFFFFFFF0u); }},
      {"pixel data cut short", palette, [](auto& f) { f.pop_back(); }},
      {"colour table cut short", palette, [](auto& f) { f.resize(600); }},
      {"more colours named than the bits can tell", palette, [](auto& f) { Put32(f, 46, 257); }},
      {"a colour count whose table would pass 4 GB", trueColour, [](auto& f) { Put32(f, 46, 0x40000001u); }},
      {"a palette hint of more than 256 colours", trueColour, [](auto& f) { Put32(f, 46, 300); }},
      {"only the file header", trueColour, [](auto& f) { f.resize(14); }},
      {"info header cut short", trueColour, [](auto& f) { f.resize(40); }},
      {"a newer info header cut short", {.headerSize = 124, .bitCount = 24}, [](auto& f) { f.resize(100); }},
      {"info header size 0", trueColour, [](auto& f) { Put32(f, 14, 0); }},
      {"info header size 41", trueColour, [](auto& f) { Put32(f, 14, 41); }},
      {"info header size near 4 GB", trueColour, [](auto& f) { Put32(f, 14, 0xFFFFFFFFu); }},
      {"huge width", trueColour, [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
      {"width beyond the limit", {.width = 32769, .height = 1, .bitCount = 1}, none},
      {"more pixels than the limit", {.width = 16384, .height = 8192, .bitCount = 1}, none},
      {"width 0", trueColour, [](auto& f) { Put32(f, 18, 0); }},
      {"negative width", trueColour, [](auto& f) { Put32(f, 18, static_cast<uint32_t>(-3)); }},
      {"height 0", trueColour, [](auto& f) { Put32(f, 22, 0); }},
      {"the most negative height", trueColour, [](auto& f) { Put32(f, 22, 0x80000000u); }},
      {"two planes", trueColour, [](auto& f) { Put16(f, 26, 2); }},
      {"7 bits a pixel", trueColour, [](auto& f) { Put16(f, 28, 7); }},
      {"0 bits a pixel", trueColour, [](auto& f) { Put16(f, 28, 0); }},
      {"bit fields at 8 bits", palette, [](auto& f) { Put32(f, 30, 3); }},
      {"an unknown compression", trueColour, [](auto& f) { Put32(f, 30, 99); }},
      {"run-length coded", palette, [](auto& f) { Put32(f, 30, 1); }, BitmapFileStatus::kUnsupported},
      {"a PNG inside", trueColour, [](auto& f) { Put32(f, 30, 5); }, BitmapFileStatus::kUnsupported},
      {"an OS/2 header", trueColour, [](auto& f) { Put32(f, 14, 12); }, BitmapFileStatus::kUnsupported},
      {"no signature", trueColour, [](auto& f) { f[0] = 'G'; }, BitmapFileStatus::kNotABitmapFile},
      {"no bytes", trueColour, [](auto& f) { f.clear(); }, BitmapFileStatus::kNotABitmapFile},
      {"the signature alone", trueColour, [](auto& f) { f.resize(2); }, BitmapFileStatus::kDamaged},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = BitmapFile(c.headers);
    c.damage(file);
    const BitmapFileLayout layout = Layout(file);
    EXPECT_EQ(layout.status, c.status);
    EXPECT_EQ(layout.pixelBytes, 0u) << "a refused file names no part of itself";
  }
}

struct ReadableCase {
  const char* what;
  Headers headers;
  uint32_t colourTableOffset;
  uint32_t colourCount;
  uint32_t pixelOffset;
  uint32_t stride;
  uint32_t masksOffset = 0;
};

TEST(BitmapFileLayout, FindsThePartsOfEveryDecodedKind) {
  const ReadableCase cases[] = {
      {"8 bits, every colour", {}, 54, 256, 54 + 1024, 4},
      {"8 bits, two colours named", {.coloursUsed = 2}, 54, 2, 62, 4},
      {"1 bit, rows over 32 pixels", {.width = 33, .bitCount = 1}, 54, 2, 62, 8},
      {"4 bits, top down", {.height = -2, .bitCount = 4}, 54, 16, 118, 4},
      {"16 bits", {.bitCount = 16}, 54, 0, 54, 8},
      {"16 bits with masks after the header", {.bitCount = 16, .compression = 3}, 66, 0, 66, 8, 54},
      {"32 bits with masks in a newer header", {.headerSize = 124, .bitCount = 32, .compression = 3}, 138, 0, 138, 12,
       54},
      {"24 bits with a palette hint", {.bitCount = 24, .coloursUsed = 16}, 54, 16, 118, 12},
      {"24 bits, pixels some way after the headers", {.bitCount = 24, .gap = 100}, 54, 0, 154, 12},
      {"the largest picture", {.width = 8192, .height = -8192, .bitCount = 1}, 54, 2, 62, 1024},
  };
  for (const ReadableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = BitmapFile(c.headers);
    const BitmapFileLayout layout = Layout(file);
    ASSERT_EQ(layout.status, BitmapFileStatus::kReadable);
    EXPECT_EQ(layout.width, static_cast<uint32_t>(c.headers.width));
    EXPECT_EQ(layout.height, static_cast<uint32_t>(c.headers.height < 0 ? -c.headers.height : c.headers.height));
    EXPECT_EQ(layout.topDown, c.headers.height < 0);
    EXPECT_EQ(layout.bitCount, c.headers.bitCount);
    EXPECT_EQ(layout.bitFields, c.headers.compression == 3);
    EXPECT_EQ(layout.masksOffset, c.masksOffset);
    EXPECT_EQ(layout.colourTableOffset, c.colourTableOffset);
    EXPECT_EQ(layout.colourCount, c.colourCount);
    EXPECT_EQ(layout.pixelOffset, c.pixelOffset);
    EXPECT_EQ(layout.stride, c.stride);
    EXPECT_EQ(layout.pixelBytes, uint64_t{c.stride} * layout.height);
    EXPECT_EQ(layout.pixelOffset + layout.pixelBytes, file.size());
  }
}

}  // namespace
