// Reducing a picture set to a scale between two sets: colours average, the key colour that
// the windows cut away neither spreads nor blends.
#include "controls/picture_resampling.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kKey = 0x00E4007F;

TEST(PictureResampling, AveragesTheSourcePixelsOfEachTargetPixel) {
  // 4 x 1 to 2 x 1: each target pixel takes two source pixels.
  const auto out = ResamplePixels({0x000000, 0x0000FF, 0xFF0000, 0xFF0000}, 4, 1, 2, 1, kKey);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], 0x000080u);
  EXPECT_EQ(out[1], 0xFF0000u);
}

TEST(PictureResampling, KeyColourFollowsThePixelUnderTheCentreAndNeverBlends) {
  // 3 x 1 to 2 x 1: target centres fall on source pixels 0 and 2 (0.75 and 2.25).
  EXPECT_EQ(ResamplePixels({kKey, 0x101010, 0x303030}, 3, 1, 2, 1, kKey), (std::vector<std::uint32_t>{kKey, 0x202020}));
  EXPECT_EQ(ResamplePixels({0x101010, kKey, 0x303030}, 3, 1, 2, 1, kKey),
            (std::vector<std::uint32_t>{0x101010, 0x303030}));
}

TEST(PictureResampling, SameSizeIsACopyAndBadSizesGiveNothing) {
  const std::vector<std::uint32_t> picture{0x010203, kKey, 0x040506, 0x070809};
  EXPECT_EQ(ResamplePixels(picture, 2, 2, 2, 2, kKey), picture);
  EXPECT_TRUE(ResamplePixels(picture, 2, 2, 0, 2, kKey).empty());
  EXPECT_TRUE(ResamplePixels(picture, 3, 2, 1, 1, kKey).empty());
}

}  // namespace
