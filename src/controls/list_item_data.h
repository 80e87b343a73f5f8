#pragma once

#include <cstdint>

// The portable rules of the owner-drawn list box: how a row's item type and
// value share its 32-bit item data, and where a row's picture and text go.

// Notifications the list posts to its owner.
inline constexpr unsigned kMessageListSelectionChanged = 0x465;  // wParam control id, lParam row under the mouse
inline constexpr unsigned kMessageListRenamed = 0x470;           // wParam control id, lParam edited row

// Item types of the rows that carry a picture.
inline constexpr int kListItemRelease = 2;
inline constexpr int kListItemPress = 3;
inline constexpr int kListItemPause = 4;

// Type 0 keeps the whole value (macro ids, the basic editor's rows); any other type keeps
// the type in the top byte and the low 24 bits of the value.
std::uint32_t PackListItemData(int itemType, std::uint32_t value);
// The item type a row is drawn with: the top byte while the list shows pictures, else 0.
int ListItemTypeOf(std::uint32_t itemData, bool picturesOn);
// The 24-bit value of a typed row.
inline std::uint32_t ListItemValueOf(std::uint32_t itemData) { return itemData & 0xFFFFFF; }

inline constexpr int kListPictureSize = 16;
inline constexpr int kListPictureLeft = 5;   // from the row's left edge
inline constexpr int kListPictureTop = 1;    // from the row's top edge

struct ListRowLayout {
  int pictureItemType = 0;  // 2, 3 or 4 when a picture is drawn, else 0
  int textLeft = 0;         // offset of the text from the row's left edge
};
// Type 0 or pictures off: no picture, text at 5; types 2 to 4: picture and text at 26; any
// other type: no picture, text at 26 all the same.
ListRowLayout LayoutListRow(std::uint32_t itemData, bool picturesOn);

// The in-place editor keeps at most this many characters.
inline constexpr int kListRenameLimit = 19;
