#pragma once

#include <array>

#include "layout/geometry.h"
#include "layout/text_layout.h"

// The main window: a borderless skinned frame with four page tabs; the keyboard page
// sits inside it and the other pages inside the keyboard page.
inline constexpr Size kMainWindowSize{960, 648};
inline constexpr SkinFiles kMainWindowSkins{"skins\\main_normal.bmp", "skins\\main_down.bmp",
                                            "skins\\main_over.bmp"};
inline constexpr Rect kMainHideButton{923, 3, 955, 34};
inline constexpr Rect kMainMinimiseButton{888, 3, 920, 34};

enum MainTab { kKeyboardTab, kLightTab, kMacroTab, kSupportTab, kMainTabCount };
inline constexpr std::array<Quad, kMainTabCount> kMainTabs = {{
    {{{{30, 83}, {30, 121}, {245, 121}, {220, 83}}}},
    {{{{229, 84}, {251, 121}, {485, 121}, {461, 84}}}},
    {{{{471, 84}, {493, 121}, {727, 121}, {704, 84}}}},
    {{{{712, 84}, {735, 121}, {927, 121}, {927, 84}}}},
}};

inline constexpr std::array<StringId, kMainTabCount> kMainTabCaptions = {StringId::str_keyboard, StringId::str_light,
                                                                      StringId::str_macro, StringId::str_support};
// The slanted edges take some of a tab's box: its caption stays inside the straight part.
inline constexpr int kMainTabCaptionInset = 18;
inline constexpr unsigned kMainTabCaptionFlags = 0x8025;  // centred on one line, ellipsis

// The notification icon's menu: owner-drawn items of the size asked for here (the system adds
// some width of its own), the icon column left of the caption.
inline constexpr Size kTrayMenuItemSize{130, 22};
inline constexpr Rect kTrayMenuCaptionRect{33, 0, kTrayMenuItemSize.width, kTrayMenuItemSize.height};
inline constexpr unsigned kTrayMenuCaptionFlags = kCentredTextFlags;
enum TrayMenuEntry { kTrayConfigurationEntry, kTrayExitEntry, kTrayMenuEntryCount };
inline constexpr std::array<StringId, kTrayMenuEntryCount> kTrayMenuCaptions = {StringId::str_configuration,
                                                                               StringId::str_exit};

// Where the keyboard page sits in the main window; its size is its own picture's.
inline constexpr Point kKeyboardPageOrigin{4, 130};
