#include "controls/popup_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(PopupLayout, TwelveItemsMake116By273) {
  const PopupListLayout layout = LayoutPopupList(std::vector<bool>(12, false));
  EXPECT_EQ(layout.width, 116);
  EXPECT_EQ(layout.height, 273);
  EXPECT_EQ(layout.items.front(), (Rect{6, 6, 110, 28}));
  EXPECT_EQ(layout.items.back(), (Rect{6, 248, 110, 270}));
}

TEST(PopupLayout, SeparatorsTakeFourPixels) {
  const PopupListLayout layout = LayoutPopupList({false, true, false});
  EXPECT_EQ(layout.items[1], (Rect{32, 30, 110, 31}));
  EXPECT_EQ(layout.items[2], (Rect{6, 32, 110, 54}));
  EXPECT_EQ(layout.height, 57);
  EXPECT_EQ(LayoutPopupList({}).height, 9);
}

TEST(PopupLayout, EveryEdgeFollowsTheScale) {
  struct Case {
    int percent;
    int width, height;
    Rect first, separator, last;
  };
  // Items at 6 + 22 i, a separator after the first; edges rounded one by one.
  const Case cases[] = {
      {100, 116, 57, {6, 6, 110, 28}, {32, 30, 110, 31}, {6, 32, 110, 54}},
      {150, 174, 86, {9, 9, 165, 42}, {48, 45, 165, 47}, {9, 48, 165, 81}},
      {200, 232, 114, {12, 12, 220, 56}, {64, 60, 220, 62}, {12, 64, 220, 108}},
  };
  for (const Case& c : cases) {
    const std::vector<bool> separators{false, true, false};
    const PopupListLayout layout = LayoutPopupList(separators, Scale::FromPercent(c.percent));
    EXPECT_EQ(layout.width, c.width) << c.percent;
    EXPECT_EQ(layout.height, c.height) << c.percent;
    EXPECT_EQ(layout.items[0], c.first) << c.percent;
    EXPECT_EQ(layout.items[1], c.separator) << c.percent;
    EXPECT_EQ(layout.items[2], c.last) << c.percent;
    // The hover test works in the scaled pixels: the middle of the last item hits it.
    const Rect& last = c.last;
    EXPECT_EQ(UpdatePopupHover(layout, separators, -1, (last.left + last.right) / 2, last.bottom - 1).hover, 2)
        << c.percent;
    EXPECT_EQ(UpdatePopupHover(layout, separators, -1, (last.left + last.right) / 2, last.bottom).hover, -1)
        << c.percent;
  }
}

TEST(PopupLayout, HoverMovesOnlyWhenThePointerLeavesTheItem) {
  const std::vector<bool> separators{false, true, false};
  const PopupListLayout layout = LayoutPopupList(separators);
  struct Case {
    int hover, x, y;
    HoverChange expected;
  };
  const Case cases[] = {
      {-1, 10, 10, {0, true}},    // onto the first item
      {0, 50, 20, {0, false}},    // still on it: no change, no redraw
      {0, 50, 40, {2, true}},     // straight onto another item
      {0, 50, 30, {-1, true}},    // onto the separator: highlight cleared
      {-1, 50, 30, {-1, false}},  // separators never highlight
      {2, 200, 200, {-1, true}},  // outside the list
      {-1, 2, 10, {-1, false}},   // left margin
  };
  for (const Case& c : cases) {
    const HoverChange got = UpdatePopupHover(layout, separators, c.hover, c.x, c.y);
    EXPECT_EQ(got.hover, c.expected.hover) << c.hover << " " << c.x << "," << c.y;
    EXPECT_EQ(got.changed, c.expected.changed) << c.hover << " " << c.x << "," << c.y;
  }
}

TEST(NineSlice, CornersKeepTheirSizeAndEdgesStretch) {
  const std::vector<SlicePiece> pieces = NineSlicePieces(100, 80, {0, 0, 116, 273});
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].source, (Rect{0, 0, 32, 32}));
  EXPECT_EQ(pieces[0].destination, (Rect{0, 0, 32, 32}));
  EXPECT_EQ(pieces[4].source, (Rect{32, 32, 68, 48}));
  EXPECT_EQ(pieces[4].destination, (Rect{32, 32, 84, 241}));
  EXPECT_EQ(pieces[8].source, (Rect{68, 48, 100, 80}));
  EXPECT_EQ(pieces[8].destination, (Rect{84, 241, 116, 273}));
}

TEST(NineSlice, CornersOfAScaledPictureGoToScaledCorners) {
  // The 96-pixel picture drawn at 150 % (144 pixels, corners of 48) in a 174 x 410 window.
  const std::vector<SlicePiece> pieces = NineSlicePieces(144, 144, {0, 0, 174, 410}, 48, 48);
  ASSERT_EQ(pieces.size(), 9u);
  EXPECT_EQ(pieces[0].source, (Rect{0, 0, 48, 48}));
  EXPECT_EQ(pieces[0].destination, (Rect{0, 0, 48, 48}));
  EXPECT_EQ(pieces[4].source, (Rect{48, 48, 96, 96}));
  EXPECT_EQ(pieces[4].destination, (Rect{48, 48, 126, 362}));
  EXPECT_EQ(pieces[8].destination, (Rect{126, 362, 174, 410}));
  // A picture of another set keeps its own corners but lands on the window's.
  EXPECT_EQ(NineSlicePieces(192, 192, {0, 0, 174, 410}, 64, 48)[8].source, (Rect{128, 128, 192, 192}));
  EXPECT_EQ(NineSlicePieces(192, 192, {0, 0, 174, 410}, 64, 48)[8].destination, (Rect{126, 362, 174, 410}));
}

TEST(PopupPixels, MagentaBecomesTransparentAndBlackStaysVisible) {
  std::uint32_t pixels[] = {0x00FF00FF, 0x00000000, 0x00123456, 0xAAFF00FF};
  MakeMagentaTransparent(pixels, 4);
  EXPECT_EQ(pixels[0], 0x00000000u);
  EXPECT_EQ(pixels[1], 0xFF000001u);
  EXPECT_EQ(pixels[2], 0xFF123456u);
  EXPECT_EQ(pixels[3], 0x00000000u);

  std::uint32_t a[] = {0xFF000000, 0x00000000, 0xFF010203};
  KeepBlackVisible(a, 3);
  EXPECT_EQ(a[0], 0xFF000001u);
  EXPECT_EQ(a[1], 0x00000001u);
  EXPECT_EQ(a[2], 0xFF010203u);

  std::uint32_t keyed[] = {0x00000000, 0xFF000000, 0x00FFFFFF, 0x00000001};
  AlphaFromBlackKey(keyed, 4);
  EXPECT_EQ(keyed[0], 0x00000000u);
  EXPECT_EQ(keyed[1], 0x00000000u);
  EXPECT_EQ(keyed[2], 0xFFFFFFFFu);
  EXPECT_EQ(keyed[3], 0xFF000001u);
}

TEST(RegionRuns, RunsOfNonKeyPixels) {
  constexpr std::uint32_t K = kRegionKeyColour;
  constexpr std::uint32_t X = 0x00102030;
  std::vector<PixelRun> runs;
  struct Case {
    std::vector<std::uint32_t> row;
    std::vector<PixelRun> runs;
  };
  const Case cases[] = {
      {{K, K, K}, {}},
      {{X, X, X}, {{0, 3}}},
      {{K, X, X, K}, {{1, 3}}},
      {{X, K, X, K, K, X}, {{0, 1}, {2, 3}, {5, 6}}},
      {{0xFF000000 | K, X}, {{1, 2}}},  // alpha does not matter
      {{}, {}},
  };
  for (const Case& c : cases) {
    FindOpaqueRuns(c.row.data(), static_cast<int>(c.row.size()), runs);
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
