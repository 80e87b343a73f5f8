#include <gtest/gtest.h>

#include <ostream>

#include "capture/capture_geometry.h"

// Layout values compared and printed whole.
static bool operator==(const Size& a, const Size& b) { return a.width == b.width && a.height == b.height; }
static std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << "x" << s.height; }
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

constexpr ScreenSize kScreen{1280, 1024};

TEST(SpannedRect, ABackwardRegionEqualsTheForwardOne) {
  const Rect forward = SpannedRect({100, 80}, {300, 180});
  EXPECT_EQ(forward, (Rect{100, 80, 300, 180}));
  EXPECT_EQ(SpannedRect({300, 180}, {100, 80}), forward);
  EXPECT_EQ(SpannedRect({300, 80}, {100, 180}), forward);
  EXPECT_EQ(SpannedRect({100, 180}, {300, 80}), forward);
}

TEST(BarPosition, BelowAboveOrInsideTheSelectionAndOnTheScreen) {
  struct Case {
    Rect selection;
    PixelPoint bar;
  } cases[] = {
      {{100, 100, 300, 200}, {100, 202}},    // below
      {{100, 900, 300, 990}, {100, 992}},    // just room below
      {{100, 900, 300, 995}, {100, 870}},    // above: no room below
      {{100, 0, 400, 1000}, {173, 2}},       // nearly as high as the screen: inside, centred
      {{0, 0, 1280, 1024}, {563, 2}},        // a maximised window
      {{1200, 100, 1270, 200}, {1126, 202}}, // kept inside at the right edge
      {{0, 0, 100, 1000}, {0, 2}},           // kept inside at the left edge
      {{-40, 500, 60, 600}, {0, 602}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarPosition(c.selection, kScreen), c.bar) << c.selection.left << "," << c.selection.top;
  }
  EXPECT_EQ(DesktopBarPosition(kScreen), (PixelPoint{566, 2}));
  EXPECT_EQ(DesktopBarPosition({800, 600}), (PixelPoint{326, 2}));
}

TEST(OverlayMetrics, EverythingDrawnAroundTheSelectionFollowsTheScale) {
  struct Case {
    int dpi;
    Size bar;
    Rect cancel;
    int gap, above, tall, desktop;
    Size magnifier;
    Rect zoom;
    int factor, jump, regionOutline, windowOutline;
    Size font, cursor;
    int set;
  } cases[] = {
      {96, {154, 29}, {83, 6, 154, 24}, 2, 30, 60, 148, {242, 204}, {2, 2, 238, 200}, 3, 15, 1, 3, {7, 16}, {32, 32}, 100},
      {120, {193, 36}, {104, 8, 193, 30}, 3, 38, 75, 185, {303, 255}, {3, 3, 298, 250}, 4, 19, 1, 4, {9, 20}, {40, 40}, 125},
      {144, {231, 44}, {125, 9, 231, 36}, 3, 45, 90, 222, {363, 306}, {3, 3, 357, 300}, 5, 23, 2, 5, {11, 24}, {48, 48}, 150},
      {168, {270, 51}, {145, 11, 270, 42}, 4, 53, 105, 259, {424, 357}, {4, 4, 417, 350}, 5, 26, 2, 5, {12, 28}, {56, 56}, 200},
      {192, {308, 58}, {166, 12, 308, 48}, 4, 60, 120, 296, {484, 408}, {4, 4, 476, 400}, 6, 30, 2, 6, {14, 32}, {64, 64}, 200},
  };
  for (const Case& c : cases) {
    const OverlayMetrics m = OverlayMetrics::At(Scale(c.dpi));
    EXPECT_EQ(m.bar, c.bar) << c.dpi;
    EXPECT_EQ(m.cancelButton, c.cancel) << c.dpi;
    EXPECT_EQ(m.barGap, c.gap) << c.dpi;
    EXPECT_EQ(m.barAbove, c.above) << c.dpi;
    EXPECT_EQ(m.tallMargin, c.tall) << c.dpi;
    EXPECT_EQ(m.desktopBarWidth, c.desktop) << c.dpi;
    EXPECT_EQ(m.magnifier, c.magnifier) << c.dpi;
    EXPECT_EQ(m.zoom, c.zoom) << c.dpi;
    EXPECT_EQ(m.zoomFactor, c.factor) << c.dpi;
    EXPECT_EQ(m.magnifierJump, c.jump) << c.dpi;
    EXPECT_EQ(m.regionOutline, c.regionOutline) << c.dpi;
    EXPECT_EQ(m.windowOutline, c.windowOutline) << c.dpi;
    EXPECT_EQ(m.labelFont, c.font) << c.dpi;
    EXPECT_EQ(m.cursor, c.cursor) << c.dpi;
    EXPECT_EQ(m.pictureSet, c.set) << c.dpi;
    // The bar's buttons stay inside the bar, the picture inside the magnifier's client area.
    EXPECT_LE(m.cancelButton.right, m.bar.width) << c.dpi;
    EXPECT_LE(m.saveButton.right, m.cancelButton.left) << c.dpi;
    EXPECT_LE(m.zoom.right + 2, m.magnifier.width) << c.dpi;
    EXPECT_LE(m.zoom.bottom + 2, m.magnifier.height) << c.dpi;
  }
  // 100 % is the unscaled table.
  const OverlayMetrics unscaled;
  const OverlayMetrics at100 = OverlayMetrics::At(Scale());
  EXPECT_EQ(at100.bar, unscaled.bar);
  EXPECT_EQ(at100.magnifier, unscaled.magnifier);
  EXPECT_EQ(at100.zoom, unscaled.zoom);
  EXPECT_EQ(at100.labelFont, unscaled.labelFont);
}

TEST(BarPosition, GapsAndBarGrowWithTheScaleTheSelectionDoesNot) {
  const OverlayMetrics m = OverlayMetrics::At(Scale(144));
  constexpr ScreenSize kLarge{1920, 1200};
  struct Case {
    Rect selection;
    PixelPoint bar;
  } cases[] = {
      {{300, 500, 500, 620}, {300, 623}},      // below, 3 pixels down
      {{100, 1100, 300, 1160}, {100, 1055}},   // above: 45 up
      {{100, 0, 400, 1120}, {134, 3}},         // within 90 of the screen's height: inside
      {{1900, 100, 1910, 200}, {1689, 203}},   // the wider bar kept on the screen
      {{10, 1170, 60, 1190}, {10, 1125}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BarPosition(c.selection, kLarge, m), c.bar) << c.selection.left << "," << c.selection.top;
  }
  EXPECT_EQ(DesktopBarPosition(kLarge, m), (PixelPoint{849, 3}));
}

TEST(PictureSetResource, EachSetHasItsOwnNumbers) {
  EXPECT_EQ(PictureSetResource(135, 100), 135);
  EXPECT_EQ(PictureSetResource(145, 100), 145);
  EXPECT_EQ(PictureSetResource(135, 125), 12535);
  EXPECT_EQ(PictureSetResource(145, 150), 15045);
  EXPECT_EQ(PictureSetResource(133, 200), 20033);
  EXPECT_EQ(PictureSetResource(143, 150), 15043);
}

TEST(SizeLabel, TextIsOneMoreThanTheSize) {
  EXPECT_EQ(SizeLabelText(200, 100), u"201x101");
  EXPECT_EQ(SizeLabelText(0, 0), u"1x1");
  EXPECT_EQ(SizeLabelText(1279, 1023), u"1280x1024");
}

TEST(SizeLabel, AboveAndLeftOfSmallRectanglesCentredInLargeOnes) {
  struct Case {
    Rect rect;
    int tw, th;
    PixelPoint at;
  } cases[] = {
      {{100, 100, 200, 130}, 40, 13, {60, 87}},     // small both ways: above and left
      {{10, 5, 30, 20}, 40, 13, {30, 8}},           // would leave the screen: mirrored in
      {{100, 100, 300, 200}, 50, 13, {175, 143}},   // large: centred
      {{100, 100, 400, 110}, 40, 13, {230, 98}},    // wide only: centred
      {{100, 100, 110, 400}, 40, 13, {85, 243}},    // tall only: centred
      {{0, 0, 1280, 1024}, 60, 13, {610, 505}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeLabelPosition(c.rect, c.tw, c.th), c.at) << c.rect.left << "," << c.rect.top;
  }
}

TEST(ClipToScreen, KeepsOnlyTheScreensPixels) {
  EXPECT_EQ(ClipToScreen({-50, -20, 100, 80}, kScreen), (Rect{0, 0, 100, 80}));
  EXPECT_EQ(ClipToScreen({1200, 1000, 1400, 1100}, kScreen), (Rect{1200, 1000, 1280, 1024}));
  EXPECT_EQ(ClipToScreen({10, 10, 20, 20}, kScreen), (Rect{10, 10, 20, 20}));
  EXPECT_EQ(ClipToScreen({-300, 10, -100, 20}, kScreen), Rect{});
  EXPECT_EQ(ClampToScreen({-1, 1024}, kScreen), (PixelPoint{0, 1023}));
  EXPECT_EQ(ClampToScreen({1280, -5}, kScreen), (PixelPoint{1279, 0}));
  EXPECT_EQ(ClampToScreen({5, 6}, kScreen), (PixelPoint{5, 6}));
}

TEST(ClampOutline, LeftTopAndRightOnlyTheBottomStays) {
  EXPECT_EQ(ClampOutline({-3, -4, 1300, 1100}, 1280), (Rect{0, 0, 1280, 1100}));
}

TEST(OutlineBands, LieInsideTheRectangleAndNeverOutsideIt) {
  struct Case {
    Rect rect;
    int width;
    std::array<Rect, 4> bands;  // top, bottom, left, right
  } cases[] = {
      {{50, 40, 250, 140}, 3, {{{50, 40, 250, 43}, {50, 137, 250, 140}, {50, 40, 53, 140}, {247, 40, 250, 140}}}},
      {{10, 20, 30, 40}, 1, {{{10, 20, 30, 21}, {10, 39, 30, 40}, {10, 20, 11, 40}, {29, 20, 30, 40}}}},
      // Thinner than two bands: they overlap, still inside.
      {{10, 20, 12, 21}, 3, {{{10, 20, 12, 21}, {10, 20, 12, 21}, {10, 20, 12, 21}, {10, 20, 12, 21}}}},
      // An empty selection (the first step of a drag) covers nothing.
      {{10, 20, 10, 20}, 3, {{{10, 20, 10, 20}, {10, 20, 10, 20}, {10, 20, 10, 20}, {10, 20, 10, 20}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutlineBands(c.rect, c.width), c.bands) << c.rect.left << "," << c.rect.top << " w" << c.width;
  }
}

TEST(PlaceMagnifier, JumpsAtFifteenPixelsFromItsEdge) {
  const Rect topLeft{0, 0, 205, 201};
  const Rect bottomRight{1075, 823, 1280, 1024};
  struct Case {
    Rect window;
    int x;
    bool moved;
    PixelPoint to;
  } cases[] = {
      {topLeft, 640, false, {}},
      {topLeft, 220, false, {}},
      {topLeft, 219, true, {1075, 823}},
      {topLeft, 0, true, {1075, 823}},
      {bottomRight, 1060, false, {}},
      {bottomRight, 1061, true, {0, 0}},
      {bottomRight, 1279, true, {0, 0}},
      {{0, 823, 205, 1024}, 10, false, {}},  // only the two corners are places to jump from
  };
  for (const Case& c : cases) {
    const MagnifierMove move = PlaceMagnifier(c.window, c.x, kScreen);
    EXPECT_EQ(move.moved, c.moved) << c.window.left << " x " << c.x;
    if (c.moved) {
      EXPECT_EQ(move.topLeft, c.to) << c.window.left << " x " << c.x;
    }
  }
}

TEST(PlaceMagnifier, JumpsFartherAwayAtLargerScales) {
  // 363 x 306 at 150 %: it jumps 23 pixels before the cursor reaches it.
  const Rect topLeft{0, 0, 363, 306};
  const Rect bottomRight{917, 718, 1280, 1024};
  const int jump = OverlayMetrics::At(Scale(144)).magnifierJump;
  EXPECT_FALSE(PlaceMagnifier(topLeft, 386, kScreen, jump).moved);
  EXPECT_EQ(PlaceMagnifier(topLeft, 385, kScreen, jump).topLeft, (PixelPoint{917, 718}));
  EXPECT_FALSE(PlaceMagnifier(bottomRight, 894, kScreen, jump).moved);
  EXPECT_TRUE(PlaceMagnifier(bottomRight, 895, kScreen, jump).moved);
}

TEST(MagnifierParts, ClipsAtTheScreenEdgesKeepingTheScale) {
  struct Case {
    PixelPoint cursor;
    Rect source;
    Rect destination;
  } cases[] = {
      {{640, 512}, {606, 481, 674, 543}, {0, 0, 200, 180}},
      {{10, 512}, {0, 481, 44, 543}, {70, 0, 200, 180}},           // black band on the left
      {{640, 0}, {606, 0, 674, 31}, {0, 90, 200, 180}},
      {{1275, 1020}, {1241, 989, 1280, 1024}, {0, 0, 114, 101}},   // right and bottom cut
      {{0, 0}, {0, 0, 34, 31}, {100, 90, 200, 180}},
  };
  for (const Case& c : cases) {
    const MagnifiedParts parts = MagnifierParts(200, 180, c.cursor, kScreen, 3);
    EXPECT_EQ(parts.source, c.source) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(parts.destination, c.destination) << c.cursor.x << "," << c.cursor.y;
    // Each screen pixel keeps (nearly) the same magnified size, cut or not.
    const double full = 200.0 / 68.0;
    EXPECT_NEAR(static_cast<double>(parts.destination.Width()) / parts.source.Width(), full, 0.1);
  }
}

}  // namespace
