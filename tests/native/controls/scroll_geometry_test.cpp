#include "controls/scroll_geometry.h"

#include <gtest/gtest.h>

namespace {

ScrollState State(int minimum, int maximum, int page, int position, int drag = -1) {
  return ScrollState{minimum, maximum, page, position, drag};
}

TEST(ScrollGeometry, LayoutOfAnOrdinaryBar) {
  // 200 long, 18 thick: arrows 18, track 164; 0..99 with page 10: thumb 10 * 164 / 100 = 16.
  const ScrollLayout layout = LayoutScrollBar(200, 18, State(0, 99, 10, 45));
  EXPECT_EQ(layout.arrow, 18);
  EXPECT_EQ(layout.track, 164);
  EXPECT_EQ(layout.thumb, 16);
  // O = 18 + 45 * (164 - 16) / 90 = 18 + 74
  EXPECT_EQ(layout.thumbOffset, 92);
  EXPECT_EQ(layout.PartStart(kPartLineDown), 182);
}

TEST(ScrollGeometry, ThumbIsNeverShorterThanSixPixels) {
  const ScrollLayout layout = LayoutScrollBar(200, 18, State(0, 9999, 1, 0));
  EXPECT_EQ(layout.thumb, 6);
}

TEST(ScrollGeometry, NoThumbOnAShortTrackOrAFullPage) {
  EXPECT_EQ(LayoutScrollBar(41, 18, State(0, 99, 10, 0)).thumb, 0);  // track 5
  EXPECT_EQ(LayoutScrollBar(42, 18, State(0, 99, 10, 0)).thumb, 6);  // track 6
  const ScrollLayout full = LayoutScrollBar(200, 18, State(0, 9, 10, 0));
  EXPECT_EQ(full.thumb, 0);
  EXPECT_EQ(full.thumbOffset, 18 + 164 / 2);  // centred when the divisor is 0
}

TEST(ScrollGeometry, ShortBarSplitsItsLengthBetweenTheArrows) {
  const ScrollLayout layout = LayoutScrollBar(30, 18, State(0, 99, 10, 0));
  EXPECT_EQ(layout.arrow, 15);
  EXPECT_EQ(layout.track, 0);
  EXPECT_EQ(HitTestScrollBar(layout, 14), kPartLineUp);
  EXPECT_EQ(HitTestScrollBar(layout, 15), kPartLineDown);
}

TEST(ScrollGeometry, HitTestWalksThePartsInOrder) {
  const ScrollLayout layout = LayoutScrollBar(200, 18, State(0, 99, 10, 45));
  struct Case {
    int along;
    int part;
  };
  const Case cases[] = {{-1, kPartNone},   {0, kPartLineUp},     {17, kPartLineUp},   {18, kPartPageUp},
                        {91, kPartPageUp}, {92, kPartThumb},     {107, kPartThumb},   {108, kPartPageDown},
                        {181, kPartPageDown}, {182, kPartLineDown}, {199, kPartLineDown}, {200, kPartNone}};
  for (const Case& c : cases) EXPECT_EQ(HitTestScrollBar(layout, c.along), c.part) << c.along;
}

TEST(ScrollGeometry, DragPositionFollowsThePointerAndStaysInRange) {
  const ScrollState state = State(0, 99, 10, 20);
  const ScrollLayout layout = LayoutScrollBar(200, 18, state);  // movable 148, span 90
  EXPECT_EQ(DragPosition(layout, state, 20, 0), 20);
  EXPECT_EQ(DragPosition(layout, state, 20, 74), 20 + 74 * 90 / 148);
  EXPECT_EQ(DragPosition(layout, state, 20, -500), 0);
  EXPECT_EQ(DragPosition(layout, state, 20, 500), 90);
}

TEST(ScrollGeometry, DragOnABarWithoutRoomDoesNotMove) {
  const ScrollState state = State(0, 99, 10, 20);
  ScrollLayout layout = LayoutScrollBar(200, 18, state);
  layout.track = layout.thumb;  // nothing to move along
  EXPECT_EQ(DragPosition(layout, state, 20, 50), 20);
}

TEST(ScrollGeometry, RepeatStopsAtTheEnds) {
  EXPECT_TRUE(RepeatReachedEnd(kPartLineUp, State(0, 99, 10, 0), false));
  EXPECT_FALSE(RepeatReachedEnd(kPartLineUp, State(0, 99, 10, 1), false));
  // With a page the window stops at max - page + 1.
  EXPECT_TRUE(RepeatReachedEnd(kPartLineDown, State(0, 99, 10, 90), false));
  EXPECT_FALSE(RepeatReachedEnd(kPartLineDown, State(0, 99, 10, 89), false));
  EXPECT_TRUE(RepeatReachedEnd(kPartLineDown, State(0, 99, 0, 99), false));
  EXPECT_TRUE(RepeatReachedEnd(kPartPageDown, State(0, 99, 10, 50), true));
  EXPECT_FALSE(RepeatReachedEnd(kPartPageUp, State(0, 99, 10, 50), false));
}

}  // namespace
