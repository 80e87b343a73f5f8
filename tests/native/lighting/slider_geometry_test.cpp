#include <gtest/gtest.h>

#include "lighting/slider_geometry.h"

namespace {

// The red slider of the lighting page: a 12-pixel thumb on a 191-pixel track, 0 to 255.
constexpr SliderTrack kRed{574, 98, 765, 119, 12, 0, 255};
constexpr int kLastLeft = 765 - 12;

TEST(SliderGeometry, SetPosPlacesTheThumb) {
  const struct {
    int value;
    int position;
    int left;
  } cases[] = {
      {0, 0, 574},    {255, 255, kLastLeft}, {199, 199, 714}, {128, 128, 664}, {1, 1, 575},
      {300, 0, 574},  // out of range goes to the minimum, not the maximum
      {256, 0, 574},  {-1, 0, 574},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SliderPositionFor(kRed, c.value), c.position) << c.value;
    EXPECT_EQ(ThumbLeftFor(kRed, c.value), c.left) << c.value;
  }
}

TEST(SliderGeometry, ValueFromTheThumbsPosition) {
  const struct {
    int left;
    int value;
  } cases[] = {
      {574, 0}, {kLastLeft, 255}, {714, 199}, {575, 1}, {700, 179}, {664, 128},
      {500, 0}, {900, 255},  // outside the track the ends count
  };
  for (const auto& c : cases) EXPECT_EQ(SliderValueAt(kRed, c.left), c.value) << c.left;
}

TEST(SliderGeometry, DropThenShowKeepsTheThumbWhereItWasDropped) {
  // After a drop the page shows the reported value, which must put the thumb back on the
  // very pixel it was dropped on.
  for (int left = kRed.left; left <= kLastLeft; ++left) {
    ASSERT_EQ(ThumbLeftFor(kRed, SliderValueAt(kRed, left)), left) << left;
  }
}

TEST(SliderGeometry, ReleaseWithoutMovingReportsTheStoredPosition) {
  // Value 2 shares its pixel with 1: reading the pixel back would lose one.
  ASSERT_EQ(SliderValueAt(kRed, ThumbLeftFor(kRed, 2)), 1);
  for (int stored : {0, 2, 47, 199, 229, 254, 255}) {
    const int left = ThumbLeftFor(kRed, stored);
    EXPECT_EQ(SliderValueOnRelease(kRed, left, left, stored), stored) << stored;
  }
  // A moved thumb reports the value of where it is now.
  EXPECT_EQ(SliderValueOnRelease(kRed, 714, kLastLeft, 199), 255);
  EXPECT_EQ(SliderValueOnRelease(kRed, 714, 574, 199), 0);
}

TEST(SliderGeometry, DraggingKeepsTheThumbOnTheTrack) {
  const struct {
    int wanted;
    int left;
  } cases[] = {{600, 600}, {500, 574}, {574, 574}, {kLastLeft, kLastLeft}, {kLastLeft + 1, kLastLeft}, {2000, kLastLeft}};
  for (const auto& c : cases) EXPECT_EQ(ThumbLeftWithinTrack(kRed, c.wanted), c.left) << c.wanted;
}

TEST(SliderGeometry, DefaultRangeAndDegenerateTracks) {
  const SliderTrack fresh{10, 0, 122, 20, 12, 0, 10};
  EXPECT_EQ(ThumbLeftFor(fresh, 10), 110);
  EXPECT_EQ(ThumbLeftFor(fresh, 11), 10);
  EXPECT_EQ(SliderValueAt(fresh, 60), 5);
  // A thumb as wide as its track, or a range of one value, never divides by zero.
  const SliderTrack full{10, 0, 22, 20, 12, 0, 255};
  EXPECT_EQ(ThumbLeftFor(full, 200), 10);
  EXPECT_EQ(SliderValueAt(full, 10), 0);
  const SliderTrack single{10, 0, 122, 20, 12, 7, 7};
  EXPECT_EQ(ThumbLeftFor(single, 7), 10);
  EXPECT_EQ(SliderValueAt(single, 100), 7);
}

}  // namespace
