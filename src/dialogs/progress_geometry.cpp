#include "dialogs/progress_geometry.h"

#include <limits>

int ProgressPositionFor(long long value, int minimum, int maximum) {
  return value >= minimum && value <= maximum ? static_cast<int>(value) : minimum;
}

int ProgressFillEdge(int position, int minimum, int maximum, int fillLeft, int fillRight) {
  if (maximum <= minimum) return fillLeft;
  const long long done = static_cast<long long>(position) - minimum;
  return static_cast<int>(done * (static_cast<long long>(fillRight) - fillLeft) /
                          (static_cast<long long>(maximum) - minimum)) +
         fillLeft;
}

TextLayout TextLayoutFromRect(int left, int top, int right, int bottom) {
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
          static_cast<float>(bottom - top)};
}

TextLayout EffectiveProgressTextLayout(const TextLayout& stored) {
  constexpr float epsilon = std::numeric_limits<float>::epsilon();
  if (stored.width <= epsilon || stored.height <= epsilon) return {45, 40, 200, 25};
  return stored;
}
