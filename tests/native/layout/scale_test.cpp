// The display scale: layout values become device pixels the same way in every window and in
// the picture generator, and each scale finds its picture set.
#include "layout/scale.h"

#include <gtest/gtest.h>

#include "layout/main_window_layout.h"

namespace {

TEST(Scale, RoundsLikeMulDiv) {
  struct Case {
    int dpi, value, pixels;
  } cases[] = {{96, 137, 137},   {120, 514, 643}, {120, 2, 3},     {144, 161, 242}, {144, 1, 2},
               {192, 960, 1920}, {120, -15, -19}, {144, -15, -23}, {168, 99, 173}};
  for (const Case& c : cases) EXPECT_EQ(Scale(c.dpi)(c.value), c.pixels) << c.dpi << " " << c.value;
}

TEST(Scale, NeighbouringRectanglesStayNeighbours) {
  // Tabs and keys share edges at 100 %; scaled edge by edge they still do.
  for (int dpi : {96, 120, 144, 168, 192}) {
    const Scale scale(dpi);
    const Rect left = scale(Rect{0, 37, 110, 64});
    const Rect right = scale(Rect{110, 37, 207, 64});
    EXPECT_EQ(left.right, right.left) << dpi;
    EXPECT_EQ(scale(kMainWindowSize).width, scale(kMainWindowSize.width)) << dpi;
  }
}

TEST(Scale, UnscaleReturnsTheLayoutValue) {
  for (int dpi : {96, 120, 144, 192}) {
    for (int value : {0, 1, 17, 514, 960})
      EXPECT_EQ(Scale(dpi).Unscale(Scale(dpi)(value)), value) << dpi << " " << value;
  }
}

TEST(Scale, EachScaleLoadsTheSetAtOrAboveIt) {
  struct Case {
    int dpi, percent;
  } cases[] = {{72, 100}, {96, 100}, {97, 125}, {120, 125}, {144, 150}, {168, 200}, {192, 200}, {288, 200}};
  for (const Case& c : cases) EXPECT_EQ(SkinSetPercent(Scale(c.dpi)), c.percent) << c.dpi;
}

TEST(Scale, SetsOtherThan100KeepTheirPicturesInAFolderOfTheirScale) {
  EXPECT_EQ(SkinPathForPercent("skins\\main_normal.bmp", 100), "skins\\main_normal.bmp");
  EXPECT_EQ(SkinPathForPercent("skins\\setting\\Setting_Over.bmp", 150), "skins\\150\\setting\\Setting_Over.bmp");
  EXPECT_EQ(SkinPathForPercent("language\\English.xml", 200), "language\\English.xml");
}

}  // namespace
