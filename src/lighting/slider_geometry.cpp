#include "lighting/slider_geometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// numerator / denominator rounded half up, for a numerator of 0 or more and a positive
// denominator.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

int TravelOf(const SliderTrack& track) { return track.right - track.left - track.thumbWidth; }

}  // namespace

int SliderPositionFor(const SliderTrack& track, int value) {
  return value < track.minimum || value > track.maximum ? track.minimum : value;
}

int ThumbLeftFor(const SliderTrack& track, int position) {
  const int travel = TravelOf(track);
  const int64_t span = static_cast<int64_t>(track.maximum) - track.minimum;
  const int64_t offset = static_cast<int64_t>(SliderPositionFor(track, position)) - track.minimum;
  if (travel <= 0 || span <= 0) return track.left;
  return track.left + static_cast<int>(RoundedQuotient(travel * offset, span));
}

int ThumbLeftWithinTrack(const SliderTrack& track, int wantedLeft) {
  return std::max(track.left, std::min(wantedLeft, track.right - track.thumbWidth));
}

int SliderValueAt(const SliderTrack& track, int thumbLeft) {
  const int travel = TravelOf(track);
  const int64_t span = static_cast<int64_t>(track.maximum) - track.minimum;
  if (travel <= 0 || span <= 0) return track.minimum;
  const int64_t offset = std::clamp<int64_t>(static_cast<int64_t>(thumbLeft) - track.left, 0, travel);
  return track.minimum + static_cast<int>(RoundedQuotient(span * offset, travel));
}

int SliderValueOnRelease(const SliderTrack& track, int pressLeft, int releaseLeft, int storedPosition) {
  if (releaseLeft == pressLeft) return storedPosition;
  return SliderValueAt(track, releaseLeft);
}
