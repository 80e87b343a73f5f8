// Reads arbitrary bytes as a bitmap file and, when the layout is accepted, reads every
// byte it names (masks, colour table, each row of pixels) the way the loader hands them to
// the system, so that a part lying outside the file shows as an overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "controls/bitmap_file_layout.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const BitmapFileLayout layout = ReadBitmapFileLayout(std::span<const uint8_t>(data, size));
  if (layout.status != BitmapFileStatus::kReadable) {
    Check(layout.pixelBytes == 0 && layout.colourCount == 0);
    return 0;
  }
  Check(layout.width > 0 && layout.height > 0 && layout.width <= kMaxBitmapSide && layout.height <= kMaxBitmapSide);
  Check(uint64_t{layout.width} * layout.height <= kMaxBitmapPixels);
  Check(layout.stride % 4 == 0 && uint64_t{layout.stride} * 8 >= uint64_t{layout.width} * layout.bitCount);
  Check(layout.pixelBytes == uint64_t{layout.stride} * layout.height);
  Check(layout.colourTableOffset >= 14 + 40);
  Check(uint64_t{layout.colourTableOffset} + 4 * uint64_t{layout.colourCount} <= layout.pixelOffset);
  Check(layout.colourCount <= 256 && (layout.bitCount > 8 || layout.colourCount <= (1u << layout.bitCount)));
  Check(layout.pixelOffset + layout.pixelBytes <= size);

  unsigned sum = 0;
  if (layout.bitFields) {
    Check(layout.masksOffset + 12 <= layout.pixelOffset);
    for (std::size_t i = 0; i < 12; ++i) sum += data[layout.masksOffset + i];
  }
  for (std::size_t i = 0; i < 4 * std::size_t{layout.colourCount}; ++i) sum += data[layout.colourTableOffset + i];
  const uint8_t* row = data + layout.pixelOffset;
  for (uint32_t y = 0; y < layout.height; ++y, row += layout.stride) sum += row[0] + row[layout.stride - 1];
  volatile unsigned keep = sum;
  (void)keep;
  return 0;
}
