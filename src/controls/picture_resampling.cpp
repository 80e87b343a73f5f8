#include "controls/picture_resampling.h"

#include <algorithm>

namespace {

// The source pixels whose centres lie in target pixel i of n, for a source of m pixels.
struct Span {
  int first;
  int last;  // inclusive
  int centre;
};

Span SpanOf(int i, int n, int m) {
  // Source centre j + 0.5 lies in [i * m / n, (i + 1) * m / n) for j from ceil(i*m/n - 0.5).
  const long long lo2 = 2LL * i * m;        // twice the footprint start, times n
  const long long hi2 = 2LL * (i + 1) * m;  // twice the footprint end, times n
  int first = static_cast<int>((lo2 - n + 2LL * n - 1) / (2LL * n));
  int last = static_cast<int>((hi2 - n - 1) / (2LL * n));
  if (lo2 - n < 0) first = 0;
  const int centre = std::clamp(static_cast<int>((2LL * i + 1) * m / (2LL * n)), 0, m - 1);
  first = std::clamp(first, 0, m - 1);
  last = std::clamp(last, 0, m - 1);
  if (last < first) first = last = centre;
  return {first, last, centre};
}

}  // namespace

std::vector<std::uint32_t> ResamplePixels(const std::vector<std::uint32_t>& source, int sourceWidth, int sourceHeight,
                                          int width, int height, std::uint32_t keyColour) {
  std::vector<std::uint32_t> target;
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
      source.size() < static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(sourceHeight))
    return target;
  target.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  keyColour &= 0xFFFFFF;
  auto at = [&](int x, int y) { return source[static_cast<std::size_t>(y) * sourceWidth + x] & 0xFFFFFF; };
  for (int y = 0; y < height; ++y) {
    const Span rows = SpanOf(y, height, sourceHeight);
    for (int x = 0; x < width; ++x) {
      const Span columns = SpanOf(x, width, sourceWidth);
      std::uint32_t& out = target[static_cast<std::size_t>(y) * width + x];
      if (at(columns.centre, rows.centre) == keyColour) {
        out = keyColour;
        continue;
      }
      unsigned red = 0, green = 0, blue = 0, count = 0;
      for (int sy = rows.first; sy <= rows.last; ++sy) {
        for (int sx = columns.first; sx <= columns.last; ++sx) {
          const std::uint32_t pixel = at(sx, sy);
          if (pixel == keyColour) continue;
          red += (pixel >> 16) & 0xFF;
          green += (pixel >> 8) & 0xFF;
          blue += pixel & 0xFF;
          ++count;
        }
      }
      out = (((red + count / 2) / count) << 16) | (((green + count / 2) / count) << 8) | ((blue + count / 2) / count);
    }
  }
  return target;
}
