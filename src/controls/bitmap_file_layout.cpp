#include "controls/bitmap_file_layout.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitFields = 3;
constexpr uint32_t kMaskBytes = 3 * 4;

uint16_t Read16(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t Read32(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

BitmapFileLayout Refused(BitmapFileStatus status) {
  BitmapFileLayout layout;
  layout.status = status;
  return layout;
}

}  // namespace

BitmapFileLayout ReadBitmapFileLayout(std::span<const uint8_t> file) {
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return Refused(BitmapFileStatus::kNotABitmapFile);
  const BitmapFileLayout damaged = Refused(BitmapFileStatus::kDamaged);
  const BitmapFileLayout unsupported = Refused(BitmapFileStatus::kUnsupported);
  const uint64_t size = file.size();
  if (size < kFileHeaderSize + 4) return damaged;

  // The info header's size names its version; the fields read below are common to all of
  // them from the 40-byte one on. The 12- and 64-byte headers are the OS/2 ones.
  const uint32_t headerSize = Read32(file, kFileHeaderSize);
  if (headerSize == 12 || headerSize == 64) return unsupported;
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
    return damaged;
  if (size < kFileHeaderSize + headerSize) return damaged;

  const int32_t width = static_cast<int32_t>(Read32(file, 18));
  const int32_t height = static_cast<int32_t>(Read32(file, 22));
  const uint16_t planes = Read16(file, 26);
  const uint16_t bitCount = Read16(file, 28);
  const uint32_t compression = Read32(file, 30);
  const uint32_t coloursUsed = Read32(file, 46);

  if (compression != kCompressionRgb && compression != kCompressionBitFields) {
    // Run-length, JPEG, PNG and alpha bit fields exist but are not decoded here.
    return compression <= 6 ? unsupported : damaged;
  }
  if (planes != 1) return damaged;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return damaged;
  const bool bitFields = compression == kCompressionBitFields;
  if (bitFields && bitCount != 16 && bitCount != 32) return damaged;

  if (width <= 0 || height == 0 || height == INT32_MIN) return damaged;
  const uint64_t columns = static_cast<uint32_t>(width);
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
  if (columns > kMaxBitmapSide || rows > kMaxBitmapSide || columns * rows > kMaxBitmapPixels) return damaged;

  // Up to eight bits a pixel the table holds the colours (all 2^bits unless fewer are
  // named); above that it is an optional palette hint that still sits before the pixels.
  uint64_t colours = coloursUsed;
  if (bitCount <= 8) {
    const uint32_t possible = uint32_t{1} << bitCount;
    if (coloursUsed > possible) return damaged;
    if (coloursUsed == 0) colours = possible;
  } else if (coloursUsed > 256) {
    return damaged;
  }

  // The masks follow a 40-byte header and are part of every later one.
  const uint64_t masksEnd = kFileHeaderSize + headerSize + (bitFields && headerSize == 40 ? kMaskBytes : 0);
  const uint64_t tableEnd = masksEnd + colours * 4;
  const uint64_t pixelOffset = Read32(file, 10);
  if (pixelOffset < tableEnd || pixelOffset > size) return damaged;

  const uint64_t stride = (columns * bitCount + 31) / 32 * 4;
  const uint64_t pixelBytes = stride * rows;
  if (pixelBytes > size - pixelOffset) return damaged;

  BitmapFileLayout layout;
  layout.status = BitmapFileStatus::kReadable;
  layout.width = static_cast<uint32_t>(columns);
  layout.height = static_cast<uint32_t>(rows);
  layout.topDown = height < 0;
  layout.bitCount = bitCount;
  layout.bitFields = bitFields;
  layout.masksOffset = bitFields ? static_cast<uint32_t>(kFileHeaderSize + 40) : 0;
  layout.colourTableOffset = static_cast<uint32_t>(masksEnd);
  layout.colourCount = static_cast<uint32_t>(colours);
  layout.pixelOffset = static_cast<uint32_t>(pixelOffset);
  layout.stride = static_cast<uint32_t>(stride);
  layout.pixelBytes = pixelBytes;
  return layout;
}
