#pragma once

#include <array>
#include <string>

#include "layout/capture_layout.h"
#include "layout/scale.h"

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

// What the overlay draws around the selection, in screen pixels at one display scale: the
// bar and the gaps that place it, the magnifier, the outline and the size label. The frozen
// screen, the selection, the label's figures and the saved picture are the screen's own
// pixels at every scale; only these grow with it.
struct OverlayMetrics {
  Size bar = kConfirmationBarSize;
  Rect saveButton = kConfirmationSaveButton;
  Rect cancelButton = kConfirmationCancelButton;
  int barGap = 2;           // below the selection, and inside at the top of a tall one
  int barAbove = 30;        // from the bar's top to the selection's top when above it
  int tallMargin = 60;      // a selection this close to the screen's height takes the bar inside
  int desktopBarWidth = 148;
  Size magnifier{242, 204};  // the magnifier window with its border
  Rect zoom{2, 2, 238, 200};  // its picture control with its edges, in the window's client area
  int zoomFactor = 3;       // screen pixels are shown this many times as large
  int magnifierJump = 15;   // the cursor this near the magnifier sends it to the other corner
  int regionOutline = 1;
  int windowOutline = 3;
  Size labelFont{7, 16};     // the size label's characters: average width and cell height
  Size cursor = kCursorSize;
  // The set of bar and cursor pictures drawn nearest above the scale (reduced to it when it
  // lies between two sets).
  int pictureSet = 100;

  static OverlayMetrics At(const Scale& scale);
};

// The resource number of a bar picture or cursor in the set drawn for `percent`: the 100 %
// number itself, else the percent times 100 plus its last two digits (135 at 150 % is 15035).
int PictureSetResource(int resource, int percent);

// The rectangle spanned by two clicks, whichever corner came first.
Rect SpannedRect(PixelPoint anchor, PixelPoint point);

// The part of a rectangle that lies on the screen; empty when none does.
Rect ClipToScreen(const Rect& rect, ScreenSize screen);

// A point kept on the screen's pixels (the arrow keys move the cursor by one).
PixelPoint ClampToScreen(PixelPoint point, ScreenSize screen);

// Top-left corner of the bar for a picked window or region: below the selection, above it
// when there is no room below, inside at its top when it is nearly as high as the screen;
// then kept on the screen.
PixelPoint BarPosition(const Rect& selection, ScreenSize screen, const OverlayMetrics& metrics = {});
// The desktop kind's bar: at the top, centred.
PixelPoint DesktopBarPosition(ScreenSize screen, const OverlayMetrics& metrics = {});

// "WxH" of a rectangle, one more than its width and height, as the label shows it.
std::u16string SizeLabelText(int width, int height);
// Where a label of size (textWidth, textHeight) goes for a rectangle: above and left of a
// small one (mirrored into the screen), centred in a large one.
PixelPoint SizeLabelPosition(const Rect& rect, int textWidth, int textHeight);

// The outline's rectangle: left and top at least 0, right at most the screen's client width.
Rect ClampOutline(const Rect& rect, int fullScreenWidth);
// The outline's four bands `width` pixels thick just inside the rectangle (top, bottom,
// left, right; they share the corners), cut to the rectangle where it is thinner.
std::array<Rect, 4> OutlineBands(const Rect& rect, int width);

// Where the magnifier moves for a cursor at x: from the top-left corner to the bottom-right
// one when the cursor comes within `jump` pixels of its right edge (15 at 100 %), and back
// when the cursor comes within `jump` pixels of its left edge. `moved` false keeps it where
// it is.
struct MagnifierMove {
  bool moved = false;
  PixelPoint topLeft;
};
MagnifierMove PlaceMagnifier(const Rect& window, int cursorX, ScreenSize screen, int jump = 15);

// The magnifier's source square around the cursor and where it lands in the drawing area,
// both cut at the screen edges with the scale kept.
struct MagnifiedParts {
  Rect source;
  Rect destination;
};
MagnifiedParts MagnifierParts(int drawWidth, int drawHeight, PixelPoint cursor, ScreenSize screen, int factor);
