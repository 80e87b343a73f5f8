#pragma once

#include <array>

#include "layout/geometry.h"

// The key setting dialog and the four key-function editors it shows one at a time.
inline constexpr Size kKeySettingSize{414, 298};
inline constexpr SkinFiles kKeySettingSkins{"skins\\setting\\Setting_Normal.bmp", "skins\\setting\\Setting_Down.bmp",
                                            "skins\\setting\\Setting_Over.bmp"};
inline constexpr Rect kKeySettingClose{383, 1, 411, 24};
inline constexpr Rect kKeySettingOk{316, 254, 393, 289};
inline constexpr Rect kKeySettingRestore{238, 254, 315, 289};
enum EditorPage { kSingleComboPage, kMacroSetPage, kBasePage, kAdvancedPage, kEditorPageCount };
// Page buttons from left to right; the first caption is the longest in every language.
inline constexpr std::array<Rect, kEditorPageCount> kKeySettingPageButtons = {{
    {0, 37, 137, 64},
    {138, 37, 216, 64},
    {217, 37, 300, 64},
    {301, 37, 412, 64},
}};
inline constexpr Rect kKeySettingDisable{23, 258, 42, 277};
// Texts the dialog draws itself.
inline constexpr Rect kKeySettingTitleText{135, 1, 277, 20};
inline constexpr Rect kKeySettingCurrentFunctionText{5, 16, 180, 38};
inline constexpr Rect kKeySettingDisableLabel{46, 258, 106, 278};
// Where the editors are placed.
inline constexpr Rect kEditorArea{21, 74, 391, 243};

// The editors' pictures hold their whole function list, which is 2 pixels larger than the
// area the dialog gives them.
inline constexpr Size kEditorSize{372, 171};
inline constexpr Rect kEditorFunctionList{0, 0, 372, 171};
inline constexpr SkinFiles kBaseEditorSkins{"skins\\base\\Base_Normal.bmp", "skins\\base\\Base_Down.bmp",
                                            "skins\\base\\Base_Over.bmp"};
inline constexpr SkinFiles kComboEditorSkins{"skins\\combo\\Combo_Normal.bmp", "skins\\combo\\Combo_Down.bmp",
                                             "skins\\combo\\Combo_Over.bmp"};
inline constexpr SkinFiles kMacroEditorSkins{"skins\\macro\\Macro_Normal.bmp", "skins\\macro\\Macro_Down.bmp",
                                             "skins\\macro\\Macro_Over.bmp"};
inline constexpr SkinFiles kAdvancedEditorSkins{"skins\\advanced\\Advanced_Normal.bmp",
                                                "skins\\advanced\\Advanced_Down.bmp",
                                                "skins\\advanced\\Advanced_Over.bmp"};

// Single-combination editor: the modifier switches; their names are part of the picture.
struct ModifierButtonLayout {
  Rect rect;
  const char* label;
};
inline constexpr std::array<ModifierButtonLayout, 4> kComboModifierButtons = {{
    {{59, 45, 72, 58}, "Ctrl"},
    {{59, 70, 72, 83}, "Alt"},
    {{59, 94, 72, 108}, "Shift"},
    {{58, 119, 72, 133}, "Win"},
}};
inline constexpr Rect kComboKeyNameText{175, 78, 327, 102};
inline constexpr Rect kComboKeyNameRepaint{168, 77, 328, 102};

// Advanced editor: four rows of selector, label, path field and open button.
struct AdvancedRowLayout {
  Rect label;
  Rect selector;
  Rect pathField;
  Rect openButton;
};
inline constexpr std::array<AdvancedRowLayout, 4> kAdvancedRows = {{
    {{41, 36, 97, 56}, {21, 37, 38, 54}, {103, 36, 263, 52}, {273, 33, 349, 55}},
    {{41, 63, 97, 83}, {21, 63, 38, 80}, {103, 63, 262, 79}, {273, 59, 349, 81}},
    {{41, 89, 97, 109}, {21, 88, 38, 105}, {103, 89, 262, 105}, {273, 86, 349, 108}},
    {{41, 116, 97, 136}, {21, 114, 38, 131}, {103, 116, 262, 132}, {273, 113, 349, 135}},
}};
