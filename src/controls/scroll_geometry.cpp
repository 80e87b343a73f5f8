#include "controls/scroll_geometry.h"

#include <algorithm>

int ScrollLayout::PartStart(int part) const {
  switch (part) {
    case kPartLineUp: return 0;
    case kPartPageUp: return arrow;
    case kPartThumb: return thumbOffset;
    case kPartPageDown: return thumbOffset + thumb;
    case kPartLineDown: return length - arrow;
    default: return 0;
  }
}

int ScrollLayout::PartEnd(int part) const {
  switch (part) {
    case kPartLineUp: return arrow;
    case kPartPageUp: return thumbOffset;
    case kPartThumb: return thumbOffset + thumb;
    case kPartPageDown: return length - arrow;
    case kPartLineDown: return length;
    default: return 0;
  }
}

int ScrollRangeSpan(const ScrollState& state) { return state.maximum - state.minimum - state.page + 1; }

ScrollLayout LayoutScrollBar(int length, int cell, const ScrollState& state) {
  ScrollLayout layout;
  layout.length = length;
  layout.arrow = length - 2 * cell > 0 ? cell : length / 2;
  layout.track = std::max(0, length - 2 * cell);
  const int range = state.maximum - state.minimum + 1;
  const int span = ScrollRangeSpan(state);
  if (layout.track <= 5 || span == 0 || range == 0) {
    layout.thumb = 0;
  } else {
    layout.thumb = std::max(6, static_cast<int>(static_cast<long long>(state.page) * layout.track / range));
  }
  const int at = state.dragPosition != -1 ? state.dragPosition : state.position;
  if (span == 0) {
    layout.thumbOffset = layout.arrow + (layout.track - layout.thumb) / 2;
  } else {
    layout.thumbOffset =
        layout.arrow + static_cast<int>(static_cast<long long>(at) * (layout.track - layout.thumb) / span);
  }
  return layout;
}

int HitTestScrollBar(const ScrollLayout& layout, int along) {
  if (along < 0) return kPartNone;
  for (int part : {kPartLineUp, kPartPageUp, kPartThumb, kPartPageDown, kPartLineDown}) {
    if (along >= layout.PartStart(part) && along < layout.PartEnd(part)) return part;
  }
  return kPartNone;
}

int DragPosition(const ScrollLayout& layout, const ScrollState& state, int startPosition, int delta) {
  const int movable = layout.track - layout.thumb;
  const int span = ScrollRangeSpan(state);
  int position = startPosition;
  if (movable != 0) position += static_cast<int>(static_cast<long long>(delta) * span / movable);
  position = std::max(position, state.minimum);
  return std::min(position, span);
}

bool RepeatReachedEnd(int part, const ScrollState& state, bool thumbContainsPointer) {
  switch (part) {
    case kPartLineUp: return state.position == state.minimum;
    // The last position a window with a page can reach is max - page + 1, not max.
    case kPartLineDown: return state.position >= state.maximum - (state.page > 0 ? state.page - 1 : 0);
    case kPartPageUp:
    case kPartPageDown: return thumbContainsPointer;
    default: return true;
  }
}
