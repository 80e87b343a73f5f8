#pragma once

#include <array>
#include <string_view>

#include "layout/geometry.h"

// The keyboard page: the keyboard picture, profiles, apply, program link, language, status.
inline constexpr Size kKeyboardPageSize{952, 514};
inline constexpr SkinFiles kKeyboardPageSkins{"skins\\keyboard_normal.bmp", "skins\\keyboard_down.bmp",
                                              "skins\\keyboard_Over.bmp"};

// One programmable key of the picture: its key position, its button and the legend on its cap
// (a line break separates the upper and the lower legend).
struct KeyButtonLayout {
  int position;
  Rect rect;
  std::string_view legend;
};

// In button order; button i of the page is entry i.
inline constexpr std::array<KeyButtonLayout, 104> kKeyButtons = {{
    {112, {100, 99, 127, 127}, "Esc"},  // Esc
    {81, {155, 99, 182, 127}, "F1"},  // F1
    {97, {190, 99, 216, 127}, "F2"},  // F2
    {33, {223, 99, 249, 127}, "F3"},  // F3
    {49, {256, 99, 282, 127}, "F4"},  // F4
    {18, {310, 99, 339, 127}, "F5"},  // F5
    {26, {346, 99, 371, 127}, "F6"},  // F6
    {56, {379, 99, 406, 127}, "F7"},  // F7
    {64, {411, 99, 439, 127}, "F8"},  // F8
    {72, {467, 99, 493, 127}, "F9"},  // F9
    {96, {501, 99, 528, 127}, "F10"},  // F10
    {80, {533, 99, 561, 127}, "F11"},  // F11
    {88, {567, 99, 594, 127}, "F12"},  // F12
    {83, {612, 99, 639, 127}, "PrtSc"},  // Print Screen
    {91, {645, 99, 671, 127}, "ScrLk"},  // Scroll Lock
    {34, {679, 99, 705, 127}, "Pause"},  // Pause
    {57, {101, 143, 128, 171}, "~\n`"},  // grave accent
    {1, {135, 143, 162, 171}, "!\n1"},  // 1
    {137, {168, 143, 196, 171}, "@\n2"},  // 2
    {9, {201, 143, 227, 171}, "#\n3"},  // 3
    {41, {234, 143, 261, 171}, "$\n4"},  // 4
    {17, {267, 143, 295, 171}, "%\n5"},  // 5
    {25, {300, 143, 328, 171}, "^\n6"},  // 6
    {61, {334, 143, 362, 171}, "&\n7"},  // 7
    {69, {368, 143, 396, 171}, "*\n8"},  // 8
    {77, {401, 143, 428, 171}, "(\n9"},  // 9
    {101, {434, 143, 462, 171}, ")\n0"},  // 0
    {65, {468, 143, 495, 171}, "_\n-"},  // minus
    {73, {500, 143, 527, 171}, "+\n="},  // equals
    {129, {534, 143, 594, 171}, "Backspace"},  // Backspace
    {86, {611, 143, 640, 171}, "Ins"},  // Insert
    {84, {645, 143, 672, 171}, "Home"},  // Home
    {93, {678, 143, 706, 171}, "PgUp"},  // Page Up
    {107, {721, 143, 750, 171}, "Num"},  // Num Lock
    {115, {756, 143, 781, 171}, "/"},  // keypad slash
    {123, {789, 143, 816, 171}, "*"},  // keypad asterisk
    {131, {824, 143, 849, 171}, "-"},  // keypad minus
    {66, {100, 177, 144, 205}, "Tab"},  // Tab
    {98, {151, 177, 178, 205}, "Q"},  // Q
    {82, {184, 177, 211, 205}, "W"},  // W
    {90, {216, 177, 245, 205}, "E"},  // E
    {120, {249, 177, 277, 205}, "R"},  // R
    {128, {284, 177, 310, 205}, "T"},  // T
    {59, {316, 177, 344, 205}, "Y"},  // Y
    {67, {350, 177, 378, 205}, "U"},  // U
    {75, {384, 177, 411, 205}, "I"},  // I
    {99, {417, 177, 444, 205}, "O"},  // O
    {60, {450, 177, 478, 205}, "P"},  // P
    {68, {484, 177, 511, 205}, "{\n["},  // left bracket
    {76, {517, 177, 544, 205}, "}\n]"},  // right bracket
    {100, {551, 177, 594, 205}, "|\n\\"},  // backslash
    {85, {612, 177, 639, 205}, "Del"},  // Delete
    {92, {645, 177, 672, 205}, "End"},  // End
    {94, {679, 177, 705, 205}, "PgDn"},  // Page Down
    {108, {721, 177, 749, 205}, "7"},  // keypad 7
    {116, {756, 177, 782, 205}, "8"},  // keypad 8
    {124, {788, 177, 815, 205}, "9"},  // keypad 9
    {132, {821, 177, 848, 239}, "+"},  // keypad plus
    {135, {101, 209, 157, 239}, "Caps"},  // Caps Lock
    {50, {161, 209, 190, 239}, "A"},  // A
    {58, {195, 209, 221, 239}, "S"},  // S
    {74, {227, 209, 255, 239}, "D"},  // D
    {32, {261, 209, 289, 239}, "F"},  // F
    {31, {294, 209, 322, 239}, "G"},  // G
    {70, {328, 209, 355, 239}, "H"},  // H
    {121, {361, 209, 388, 239}, "J"},  // J
    {113, {394, 209, 420, 239}, "K"},  // K
    {89, {427, 209, 454, 239}, "L"},  // L
    {105, {461, 209, 488, 239}, ":\n;"},  // semicolon
    {78, {493, 209, 522, 239}, "\"\n'"},  // apostrophe
    {24, {528, 209, 596, 239}, "Enter"},  // Enter
    {109, {721, 209, 749, 239}, "4"},  // keypad 4
    {117, {755, 209, 782, 239}, "5"},  // keypad 5
    {125, {788, 209, 815, 239}, "6"},  // keypad 6
    {29, {100, 244, 168, 273}, "Shift"},  // left Shift
    {0, {174, 244, 201, 273}, "Z"},  // Z
    {136, {206, 244, 235, 273}, "X"},  // X
    {8, {240, 244, 267, 273}, "C"},  // C
    {16, {273, 244, 301, 273}, "V"},  // V
    {30, {307, 244, 334, 273}, "B"},  // B
    {71, {340, 244, 367, 273}, "N"},  // N
    {111, {373, 244, 401, 273}, "M"},  // M
    {103, {405, 244, 434, 273}, "<\n,"},  // comma
    {87, {439, 244, 467, 273}, ">\n."},  // period
    {95, {473, 244, 501, 273}, "?\n/"},  // slash
    {55, {506, 244, 595, 273}, "Shift"},  // right Shift
    {106, {643, 244, 672, 273}, "↑"},  // Up
    {110, {721, 244, 748, 273}, "1"},  // keypad 1
    {118, {755, 244, 781, 273}, "2"},  // keypad 2
    {126, {788, 244, 815, 273}, "3"},  // keypad 3
    {134, {821, 244, 849, 312}, "Enter"},  // keypad Enter
    {38, {101, 277, 140, 312}, "Ctrl"},  // left Ctrl
    {43, {142, 277, 179, 312}, "Win"},  // left Win
    {20, {184, 277, 226, 312}, "Alt"},  // left Alt
    {42, {227, 277, 427, 322}, ""},  // Space
    {4, {428, 277, 469, 312}, "Alt"},  // right Alt
    {10, {473, 277, 511, 312}, "Win"},  // right Win
    {104, {516, 277, 553, 312}, "Menu"},  // Application
    {14, {557, 277, 594, 312}, "Ctrl"},  // right Ctrl
    {114, {609, 277, 639, 312}, "←"},  // Left
    {122, {642, 277, 673, 312}, "↓"},  // Down
    {130, {675, 277, 706, 312}, "→"},  // Right
    {119, {721, 277, 782, 312}, "0"},  // keypad 0
    {127, {786, 277, 814, 312}, "."},  // keypad period
}};

struct GKeyLayout {
  int position;
  Quad outline;
  std::string_view legend;
};
inline constexpr std::array<GKeyLayout, 5> kGKeyButtons = {{
    {19, {{{{121, 60}, {135, 77}, {173, 77}, {159, 60}}}}, "G1"},
    {139, {{{{162, 60}, {174, 77}, {214, 77}, {200, 60}}}}, "G2"},
    {3, {{{{202, 60}, {214, 77}, {254, 77}, {241, 60}}}}, "G3"},
    {21, {{{{242, 60}, {256, 77}, {294, 77}, {281, 60}}}}, "G4"},
    {5, {{{{283, 60}, {297, 77}, {335, 77}, {322, 60}}}}, "G5"},
}};

inline constexpr std::array<Quad, 5> kProfileButtons = {{
    {{{{321, 506}, {414, 506}, {438, 478}, {345, 478}}}},
    {{{{417, 506}, {510, 506}, {533, 478}, {441, 478}}}},
    {{{{511, 506}, {605, 506}, {627, 478}, {534, 478}}}},
    {{{{607, 506}, {700, 506}, {722, 478}, {630, 478}}}},
    {{{{702, 506}, {795, 506}, {818, 478}, {725, 478}}}},
}};
inline constexpr Quad kApplyButton{{{{838, 461}, {800, 506}, {942, 506}, {942, 461}}}};

inline constexpr Rect kProgramLinkButton{373, 385, 544, 401};
inline constexpr Rect kLinkedProgramButton{394, 405, 544, 423};
inline constexpr Rect kLanguageButton{16, 488, 58, 506};
// The flag of the current language: static control 1007, moved here at its picture's size.
inline constexpr Rect kLanguagePicture{19, 464, 19 + 37, 464 + 22};
inline constexpr Rect kStatusLine{61, 461, 318, 504};
// The profile text field comes from the page's dialog template; the page moves it into the
// well drawn for it below the keyboard, left of the program link.
inline constexpr Rect kProfileTextEditDialogUnits{115, 67, 115 + 40, 67 + 14};
inline constexpr Rect kProfileTextWell{124, 382, 344, 404};
inline constexpr Rect kProfileTextEdit{130, 386, 338, 401};

// Child pages of the keyboard page.
inline constexpr Point kLightingPageOrigin{14, 2};
inline constexpr Point kMacroPageOrigin{25, 6};
inline constexpr Point kSupportPageOrigin{14, 2};
// The support page is made this much wider and this much lower than its picture.
inline constexpr int kSupportPageExtraWidth = 400;
inline constexpr int kSupportPageHeightCut = 20;
