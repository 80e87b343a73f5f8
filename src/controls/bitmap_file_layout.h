#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Where the parts of a device-independent bitmap file lie, worked out from its headers and
// checked against the file's own size before anything is decoded: a picture file is
// outside input, and a damaged one must leave the window without its picture, nothing more.
enum class BitmapFileStatus {
  kReadable,
  kNotABitmapFile,  // no "BM" signature: some other picture format
  kDamaged,         // sizes or offsets that do not fit the file or each other
  kUnsupported,     // a well-formed file of a kind the loader does not decode (RLE, OS/2 header, ...)
};

struct BitmapFileLayout {
  BitmapFileStatus status = BitmapFileStatus::kNotABitmapFile;
  uint32_t width = 0;   // pixels
  uint32_t height = 0;  // pixels, whatever the row order
  bool topDown = false;
  uint16_t bitCount = 0;  // 1, 4, 8, 16, 24 or 32
  bool bitFields = false;  // 16 or 32 bits with red, green and blue masks
  uint32_t masksOffset = 0;  // with bit fields: the three 32-bit masks
  uint32_t colourTableOffset = 0;
  uint32_t colourCount = 0;  // 4-byte entries at colourTableOffset (at most 256)
  uint32_t pixelOffset = 0;
  uint32_t stride = 0;  // bytes per row, a multiple of 4
  uint64_t pixelBytes = 0;  // stride * height, all inside the file from pixelOffset on
};

// Limits beyond what any skin needs (the largest is about 2000 x 1300), so that a header
// cannot ask for gigabytes once rows are widened to 32 bits.
constexpr uint32_t kMaxBitmapSide = 32768;
constexpr uint64_t kMaxBitmapPixels = uint64_t{1} << 26;

// Reads the headers of a bitmap file held whole in memory. Only a kReadable layout carries
// offsets and sizes; every part it names lies inside the file.
BitmapFileLayout ReadBitmapFileLayout(std::span<const uint8_t> file);
