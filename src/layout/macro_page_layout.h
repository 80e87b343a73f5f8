#pragma once

#include <array>

#include "layout/geometry.h"

// The macro page is drawn from bitmap resources: the background (also the normal and
// disabled look of its buttons) and the hover and pressed looks, which are smaller.
inline constexpr Size kMacroPageSize{918, 449};
inline constexpr Size kMacroPageHoverPressedSize{822, 458};

inline constexpr Rect kMacroRecordButton{563, 71, 688, 97};
inline constexpr Rect kMacroNewButton{97, 302, 123, 327};
inline constexpr Rect kMacroDeleteButton{124, 302, 150, 327};
inline constexpr Rect kMacroInsertButton{317, 302, 343, 327};
inline constexpr Rect kMacroDeleteEventButton{344, 302, 370, 327};
inline constexpr Rect kMacroModifyEventButton{371, 302, 398, 327};
inline constexpr Rect kMacroPauseToggle{562, 110, 688, 125};
inline constexpr Rect kMacroPauseToggleCaption{10, 0, 126, 18};  // inside the toggle, to its right end
inline constexpr Rect kMacroRepeatEdit{645, 131, 686, 149};
inline constexpr Rect kMacroKeyChoice{561, 168, 579, 188};
inline constexpr Rect kMacroPauseChoice{561, 188, 579, 209};
inline constexpr Rect kMacroValueEdit{587, 240, 667, 258};
inline constexpr Rect kMacroOkButton{672, 234, 724, 260};
inline constexpr Rect kMacroUpperCover{559, 166, 729, 210};
inline constexpr Rect kMacroLowerCover{555, 226, 747, 265};
inline constexpr Rect kMacroList{97, 43, 308, 289};
inline constexpr Rect kMacroEventList{317, 43, 528, 289};

// Rows of the two lists and the font of the page's labels and edits.
inline constexpr int kMacroListRowHeight = 18;
inline constexpr int kMacroLabelFontHeight = 14;

// Texts the page draws over its background.
inline constexpr Rect kMacroLoopLabel{581, 127, 636, 150};
inline constexpr Rect kMacroKeyChoiceLabel{581, 168, 636, 186};
inline constexpr Rect kMacroPauseChoiceLabel{581, 190, 636, 208};
inline constexpr Rect kMacroStatusText{579, 307, 687, 323};

// Every button of the page, cut from all three pictures.
inline constexpr std::array<Rect, 12> kMacroPageButtons = {
    kMacroRecordButton,      kMacroNewButton,         kMacroDeleteButton, kMacroInsertButton,
    kMacroDeleteEventButton, kMacroModifyEventButton, kMacroPauseToggle,  kMacroKeyChoice,
    kMacroPauseChoice,       kMacroOkButton,          kMacroUpperCover,   kMacroLowerCover,
};

// Row pictures of the owner-drawn lists, files in the skins folder, drawn at 16 x 16.
struct ListRowPictures {
  int itemType;
  const char* normal;
  const char* selected;
};
inline constexpr std::array<ListRowPictures, 3> kListRowPictures = {{
    {2, "skins\\up_normal.png", "skins\\up_select.png"},
    {3, "skins\\down_normal.png", "skins\\down_select.png"},
    {4, "skins\\delay_normal.png", "skins\\delay_select.png"},
}};
inline constexpr Size kListRowPictureSize{16, 16};
