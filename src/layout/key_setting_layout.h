#pragma once

#include <array>

#include "layout/geometry.h"
#include "layout/text_layout.h"

// The key setting dialog and the four key-function editors it shows one at a time.
inline constexpr Size kKeySettingSize{414, 298};
inline constexpr SkinFiles kKeySettingSkins{"skins\\setting\\Setting_Normal.bmp", "skins\\setting\\Setting_Down.bmp",
                                            "skins\\setting\\Setting_Over.bmp"};
inline constexpr Rect kKeySettingClose{383, 1, 411, 24};
inline constexpr Rect kKeySettingOk{316, 254, 393, 289};
inline constexpr Rect kKeySettingRestore{216, 254, 315, 289};
enum EditorPage { kSingleComboPage, kMacroSetPage, kBasePage, kAdvancedPage, kEditorPageCount };
// Page buttons from left to right; the first caption is the longest in every language.
inline constexpr std::array<Rect, kEditorPageCount> kKeySettingPageButtons = {{
    {0, 37, 137, 64},
    {138, 37, 216, 64},
    {217, 37, 298, 64},
    {299, 37, 412, 64},
}};
inline constexpr Rect kKeySettingDisable{23, 258, 42, 277};
// Texts the dialog draws itself.
inline constexpr Rect kKeySettingTitleText{115, 1, 297, 20};
inline constexpr Rect kKeySettingCurrentFunctionText{5, 16, 180, 38};
inline constexpr Rect kKeySettingDisableLabel{46, 258, 210, 278};
// The dialog's buttons in the order it creates them: close, OK, restore, the four page tabs
// and the disable switch.
struct KeySettingButtonPlace {
  CaptionedButton button;
  bool hasCaption;
  bool selectable;
};
inline constexpr std::array<KeySettingButtonPlace, 8> kKeySettingButtonPlaces = {{
    {{kKeySettingClose, StringId::str_OK}, false, false},
    {{kKeySettingOk, StringId::str_OK}, true, false},
    {{kKeySettingRestore, StringId::str_restore}, true, false},
    {{kKeySettingPageButtons[kSingleComboPage], StringId::str_singlecomb}, true, true},
    {{kKeySettingPageButtons[kMacroSetPage], StringId::str_macro_set}, true, true},
    {{kKeySettingPageButtons[kBasePage], StringId::str_base}, true, true},
    {{kKeySettingPageButtons[kAdvancedPage], StringId::str_advanced}, true, true},
    {{kKeySettingDisable, StringId::str_disable}, false, true},
}};
// The title, the current function (its name follows the text) and the disable switch's label.
enum KeySettingText { kKeySettingTitle, kKeySettingCurrentFunction, kKeySettingDisableText, kKeySettingTextCount };
inline constexpr std::array<TextPlace, kKeySettingTextCount> kKeySettingTexts = {{
    {StringId::str_buttonedit, kKeySettingTitleText, &kCaptionFont, kCentredTextFlags},
    {StringId::str_buttondefault, kKeySettingCurrentFunctionText, &kCaptionFont, kLeftTextFlags},
    {StringId::str_disable, kKeySettingDisableLabel, &kCaptionFont, kLeftTextFlags},
}};
// Where the editors are placed.
inline constexpr Rect kEditorArea{21, 74, 391, 243};

// The editors' pictures hold their whole function list, which is 2 pixels larger than the
// area the dialog gives them.
inline constexpr Size kEditorSize{372, 171};
inline constexpr Rect kEditorFunctionList{0, 0, 372, 171};
inline constexpr int kBaseListRowHeight = 16;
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

// Advanced editor: four rows of selector, label, path field and open button. A label takes
// two lines where its words do not fit one.
struct AdvancedRowLayout {
  Rect label;
  Rect selector;
  Rect pathField;
  Rect openButton;
};
inline constexpr std::array<AdvancedRowLayout, 4> kAdvancedRows = {{
    {{41, 13, 141, 43}, {21, 19, 38, 36}, {145, 20, 249, 36}, {253, 17, 349, 39}},
    {{41, 49, 141, 79}, {21, 55, 38, 72}, {145, 56, 249, 72}, {253, 53, 349, 75}},
    {{41, 85, 141, 115}, {21, 91, 38, 108}, {145, 92, 249, 108}, {253, 89, 349, 111}},
    {{41, 121, 141, 151}, {21, 127, 38, 144}, {145, 128, 249, 144}, {253, 125, 349, 147}},
}};
inline constexpr std::array<StringId, 4> kAdvancedRowTexts = {StringId::str_advanced_sound, StringId::str_advanced_exe,
                                                             StringId::str_advanced_file, StringId::str_advanced_dir};
inline constexpr const FontRequest* kAdvancedRowFont = &kCaptionFont;
inline constexpr unsigned kAdvancedRowFlags = kWrappedTextFlags;
inline constexpr StringId kAdvancedOpenCaption = StringId::str_advanced_open;
inline constexpr const FontRequest* kAdvancedOpenFont = &kCaptionFont;
