#pragma once

#include <string>

#include "controls/geometry.h"

// Screen geometry of the capture overlay: where the confirmation bar, the size labels and
// the magnifier go, and which part of the frozen screen the magnifier shows.
struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

inline constexpr int kConfirmationBarWidth = 154;
inline constexpr int kConfirmationBarHeight = 29;

// The rectangle spanned by two clicks, whichever corner came first.
PixelRect SpannedRect(PixelPoint anchor, PixelPoint point);

// The part of a rectangle that lies on the screen; empty when none does.
PixelRect ClipToScreen(const PixelRect& rect, ScreenSize screen);

// A point kept on the screen's pixels (the arrow keys move the cursor by one).
PixelPoint ClampToScreen(PixelPoint point, ScreenSize screen);

// Top-left corner of the bar for a picked window or region: below the selection, above it
// when there is no room below, inside at its top when it is nearly as high as the screen;
// then kept on the screen.
PixelPoint BarPosition(const PixelRect& selection, ScreenSize screen);
// The desktop kind's bar: at the top, centred.
PixelPoint DesktopBarPosition(ScreenSize screen);

// "WxH" of a rectangle, one more than its width and height, as the label shows it.
std::u16string SizeLabelText(int width, int height);
// Where a label of size (textWidth, textHeight) goes for a rectangle: above and left of a
// small one (mirrored into the screen), centred in a large one.
PixelPoint SizeLabelPosition(const PixelRect& rect, int textWidth, int textHeight);

// The outline's rectangle: left and top at least 0, right at most the screen's client width.
PixelRect ClampOutline(const PixelRect& rect, int fullScreenWidth);

// Where the magnifier moves for a cursor at x: from the top-left corner to the bottom-right
// one when the cursor comes within 15 pixels of its right edge, and back when the cursor
// comes within 15 pixels of its left edge. `moved` false keeps it where it is.
struct MagnifierMove {
  bool moved = false;
  PixelPoint topLeft;
};
MagnifierMove PlaceMagnifier(const PixelRect& window, int cursorX, ScreenSize screen);

// The magnifier's source square around the cursor and where it lands in the drawing area,
// both cut at the screen edges with the scale kept.
struct MagnifiedParts {
  PixelRect source;
  PixelRect destination;
};
MagnifiedParts MagnifierParts(int drawWidth, int drawHeight, PixelPoint cursor, ScreenSize screen, int factor);
