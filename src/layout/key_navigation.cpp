#include "layout/key_navigation.h"

#include <cstdint>
#include <limits>

namespace {

// Centres are compared doubled, so that they stay whole numbers.
int CentreX2(const Rect& r) { return r.left + r.right; }
int CentreY2(const Rect& r) { return r.top + r.bottom; }

bool LiesBeyond(const Rect& start, const Rect& other, Arrow arrow) {
  switch (arrow) {
    case Arrow::Left: return CentreX2(other) <= 2 * start.left;
    case Arrow::Right: return CentreX2(other) >= 2 * start.right;
    case Arrow::Up: return CentreY2(other) <= 2 * start.top;
    case Arrow::Down: return CentreY2(other) >= 2 * start.bottom;
  }
  return false;
}

bool SharesSpan(const Rect& start, const Rect& other, Arrow arrow) {
  if (arrow == Arrow::Left || arrow == Arrow::Right) return other.top < start.bottom && start.top < other.bottom;
  return other.left < start.right && start.left < other.right;
}

}  // namespace

std::size_t ArrowNeighbour(std::span<const Rect> keys, std::size_t start, Arrow arrow) {
  if (start >= keys.size()) return start;
  const Rect& from = keys[start];
  std::size_t best = start;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Rect& other = keys[i];
    if (i == start || !LiesBeyond(from, other, arrow) || !SharesSpan(from, other, arrow)) continue;
    const int64_t dx = CentreX2(other) - CentreX2(from);
    const int64_t dy = CentreY2(other) - CentreY2(from);
    const int64_t distance = dx * dx + dy * dy;
    // Ties go to the first key in the list, so the answer never depends on anything else.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}
