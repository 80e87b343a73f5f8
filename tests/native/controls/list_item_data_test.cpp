#include <gtest/gtest.h>

#include "controls/list_item_data.h"

namespace {

struct PackCase {
  int itemType;
  std::uint32_t value;
  std::uint32_t packed;
};

TEST(ListItemData, PacksTypeAndTwentyFourBitValue) {
  const PackCase cases[] = {
      {4, 0x1234567, 0x04234567},      // a pause keeps only 24 bits of its value
      {3, 0x41, 0x03000041},           // a press of A
      {2, 0xFFFFFFFF, 0x02FFFFFF},     // a release
      {1, 0x00ABCDEF, 0x01ABCDEF},     // type 1 is accepted
      {255, 0x01000000, 0xFF000000},   // highest type; the value's ninth bit is dropped
      {0, 0xDEADBEEF, 0xDEADBEEF},     // macro rows keep their whole id
      {0, 0, 0},                       // the basic editor's rows
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.itemType);
    EXPECT_EQ(PackListItemData(c.itemType, c.value), c.packed);
  }
  EXPECT_EQ(ListItemValueOf(0x04234567), 0x234567u);
}

struct LayoutCase {
  std::uint32_t itemData;
  bool picturesOn;
  int pictureItemType;
  int textLeft;
};

TEST(ListItemData, RowLayoutByTypeAndPicturesFlag) {
  const LayoutCase cases[] = {
      {PackListItemData(2, 5), true, 2, 26},
      {PackListItemData(3, 5), true, 3, 26},
      {PackListItemData(4, 100), true, 4, 26},
      {PackListItemData(1, 5), true, 0, 26},          // other types leave the picture room empty
      {PackListItemData(7, 5), true, 0, 26},
      {PackListItemData(3, 5), false, 0, 5},          // pictures off: no picture for any row
      {PackListItemData(0, 0x04000001), false, 0, 5}, // a macro id whose top byte looks like a type
      {0, true, 0, 5},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.itemData << " pictures " << c.picturesOn);
    const ListRowLayout layout = LayoutListRow(c.itemData, c.picturesOn);
    EXPECT_EQ(layout.pictureItemType, c.pictureItemType);
    EXPECT_EQ(layout.textLeft, c.textLeft);
  }
}

}  // namespace
