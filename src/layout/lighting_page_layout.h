#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "layout/geometry.h"

// The backlight page: colour swatches, three colour sliders, a preview, a picker band and
// the five lighting effects.
inline constexpr Size kLightingPageSize{920, 450};
inline constexpr SkinFiles kLightingPageSkins{"skins\\light_normal.bmp", "skins\\light_down.bmp",
                                              "skins\\light_over.bmp"};

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

struct ColourSwatch {
  Rect rect;
  Colour colour;
};
inline constexpr std::array<ColourSwatch, 26> kColourSwatches = {{
    {{77, 79, 114, 116}, {250, 38, 141}},   {{118, 79, 156, 116}, {250, 39, 29}},
    {{160, 79, 198, 116}, {248, 134, 41}},  {{200, 79, 238, 116}, {249, 242, 82}},
    {{241, 79, 278, 116}, {214, 243, 95}},  {{281, 79, 318, 116}, {120, 250, 95}},
    {{323, 79, 360, 116}, {45, 173, 62}},   {{364, 79, 400, 116}, {70, 234, 171}},
    {{77, 120, 114, 158}, {97, 239, 233}},  {{118, 120, 156, 158}, {31, 200, 250}},
    {{160, 120, 198, 158}, {31, 155, 250}}, {{200, 120, 238, 158}, {31, 126, 249}},
    {{241, 120, 278, 158}, {59, 31, 248}},  {{281, 120, 318, 158}, {107, 47, 230}},
    {{323, 120, 360, 158}, {140, 47, 229}}, {{364, 120, 400, 158}, {199, 47, 229}},
    {{77, 162, 114, 199}, {238, 250, 160}}, {{118, 162, 156, 199}, {31, 192, 41}},
    {{160, 162, 198, 199}, {250, 115, 139}}, {{200, 162, 238, 199}, {203, 83, 61}},
    {{241, 162, 278, 199}, {226, 36, 48}},  {{281, 162, 318, 199}, {48, 137, 182}},
    {{323, 162, 360, 199}, {29, 190, 39}},  {{364, 162, 400, 199}, {97, 112, 200}},
    {{77, 203, 114, 241}, {125, 94, 238}},  {{118, 203, 156, 241}, {31, 100, 191}},
}};

// Lighting modes 0 to 4, in mode order. The buttons carry no caption, so the picture holds
// a short label of each effect.
struct LightingModeButton {
  Rect rect;
  std::string_view label;
};
inline constexpr std::array<LightingModeButton, 5> kLightingModeButtons = {{
    {{127, 331, 188, 351}, "Static"},
    {{258, 331, 337, 351}, "Slow breath"},
    {{390, 331, 466, 351}, "Fast breath"},
    {{521, 331, 560, 351}, "APM"},
    {{650, 331, 746, 351}, "Colour cycle"},
}};

struct ColourSliderLayout {
  int controlId;
  Rect track;
  int editId;
  Rect edit;
  std::string_view label;
};
inline constexpr std::array<ColourSliderLayout, 3> kColourSliders = {{
    {0x6003, {574, 98, 765, 119}, 1003, {776, 90, 776 + 47, 90 + 20}, "R"},
    {0x6004, {574, 132, 765, 154}, 1004, {776, 124, 776 + 47, 124 + 20}, "G"},
    {0x6005, {574, 167, 765, 188}, 1005, {776, 160, 776 + 47, 160 + 20}, "B"},
}};

inline constexpr Rect kColourPreview{501, 97, 537, 133};
// The page reads the picked colour from its own picture here, so the band holds every hue.
inline constexpr Rect kPickerBand{577, 205, 817, 224};

// The slider thumb; its top-left pixel holds the colour that is cut out of its outline.
inline constexpr const char* kSliderThumbFile = "skins\\slider.png";
inline constexpr Size kSliderThumbSize{12, 21};
