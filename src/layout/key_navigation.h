#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "layout/geometry.h"
#include "layout/keyboard_page_layout.h"

// Moving through the keyboard picture with the arrow keys: each arrow goes to the key that
// lies next in that direction on the picture, as the eye would follow it.
enum class Arrow { Left, Right, Up, Down };

// The keys of the picture in one list: the key buttons in button order, then the G keys
// (by the box around their slanted outline).
inline constexpr std::size_t kNavigableKeyCount = kKeyButtons.size() + kGKeyButtons.size();
constexpr std::array<Rect, kNavigableKeyCount> PictureKeyRects() {
  std::array<Rect, kNavigableKeyCount> rects{};
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i) rects[i] = kKeyButtons[i].rect;
  for (std::size_t i = 0; i < kGKeyButtons.size(); ++i) rects[kKeyButtons.size() + i] = kGKeyButtons[i].outline.BoundingBox();
  return rects;
}
inline constexpr std::array<Rect, kNavigableKeyCount> kPictureKeyRects = PictureKeyRects();

// The key an arrow moves to from `start`: among the keys whose centre lies beyond start's
// edge in that direction and that share part of its span across that direction (its rows for
// Left and Right, its columns for Up and Down), the one with the nearest centre. Where there is
// none, the focus stays on `start`. An index out of range is returned unchanged.
std::size_t ArrowNeighbour(std::span<const Rect> keys, std::size_t start, Arrow arrow);
