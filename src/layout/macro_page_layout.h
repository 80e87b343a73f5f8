#pragma once

#include <array>

#include "layout/geometry.h"
#include "layout/text_layout.h"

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
inline constexpr Rect kMacroRepeatEdit{652, 131, 688, 149};
inline constexpr Rect kMacroKeyChoice{561, 168, 579, 188};
inline constexpr Rect kMacroPauseChoice{561, 188, 579, 209};
inline constexpr Rect kMacroValueEdit{587, 240, 667, 258};
inline constexpr Rect kMacroOkButton{672, 234, 734, 260};
inline constexpr Rect kMacroUpperCover{559, 166, 729, 210};
inline constexpr Rect kMacroLowerCover{555, 226, 747, 265};
inline constexpr Rect kMacroList{97, 43, 308, 289};
inline constexpr Rect kMacroEventList{317, 43, 528, 289};

// Rows of the two lists.
inline constexpr int kMacroListRowHeight = 18;

// Texts the page draws over its background.
inline constexpr Rect kMacroLoopLabel{581, 127, 648, 150};
inline constexpr Rect kMacroKeyChoiceLabel{581, 168, 700, 186};
inline constexpr Rect kMacroPauseChoiceLabel{581, 190, 700, 208};
inline constexpr Rect kMacroStatusText{566, 302, 740, 328};  // two lines

// The labels, the status line and the two edits, all in one font.
inline constexpr const FontRequest* kMacroLabelFont = &kSmallCaptionFont;
inline constexpr std::array<TextPlace, 3> kMacroLabels = {{
    {StringId::str_macro_loop, kMacroLoopLabel, kMacroLabelFont, kLeftTextFlags},
    {StringId::str_macro_insert3, kMacroKeyChoiceLabel, kMacroLabelFont, kLeftTextFlags},
    {StringId::str_macro_insert4, kMacroPauseChoiceLabel, kMacroLabelFont, kLeftTextFlags},
}};
inline constexpr std::array<TextPlace, 2> kMacroStatusTexts = {{
    {StringId::str_macro_editor, kMacroStatusText, kMacroLabelFont, kWrappedTextFlags},
    {StringId::str_macro_del, kMacroStatusText, kMacroLabelFont, kWrappedTextFlags},
}};
// Captioned buttons; the record button shows its stop caption while it records.
inline constexpr CaptionedButton kMacroRecordCaption{kMacroRecordButton, StringId::str_macro_start};
inline constexpr CaptionedButton kMacroStopCaption{kMacroRecordButton, StringId::str_macro_end};
inline constexpr CaptionedButton kMacroPauseToggleCaptioned{kMacroPauseToggle, StringId::str_macro_insert1,
                                                            &kSmallCaptionFont};
inline constexpr CaptionedButton kMacroOkCaption{kMacroOkButton, StringId::str_OK};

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
