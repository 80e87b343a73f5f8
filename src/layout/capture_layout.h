#pragma once

#include "layout/geometry.h"

// The confirmation bar of the capture tool: bitmaps 135 (normal) and 145 (highlighted).
inline constexpr Size kConfirmationBarSize{154, 29};
inline constexpr Rect kConfirmationSaveButton{5, 6, 72, 24};
inline constexpr Rect kConfirmationCancelButton{83, 6, 154, 24};

// Hot spots of the capture cursors.
inline constexpr Point kPointingHandHotSpot{6, 0};
inline constexpr Point kArrowHotSpot{1, 1};
inline constexpr Size kCursorSize{32, 32};
