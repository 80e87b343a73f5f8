#include "controls/list_item_data.h"

std::uint32_t PackListItemData(int itemType, std::uint32_t value) {
  if (itemType == 0) return value;
  return (static_cast<std::uint32_t>(itemType & 0xFF) << 24) | (value & 0xFFFFFF);
}

int ListItemTypeOf(std::uint32_t itemData, bool picturesOn) {
  return picturesOn ? static_cast<int>(itemData >> 24) : 0;
}

ListRowLayout LayoutListRow(std::uint32_t itemData, bool picturesOn) {
  const int type = ListItemTypeOf(itemData, picturesOn);
  if (type == 0) return {0, kListPictureLeft};
  const bool hasPicture = type == kListItemRelease || type == kListItemPress || type == kListItemPause;
  return {hasPicture ? type : 0, kListPictureSize + 10};
}
