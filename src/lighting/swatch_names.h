#pragma once

#include <array>

#include "i18n/string_ids.h"
#include "layout/lighting_page_layout.h"

// The colour each swatch of the lighting page is called by (for screen readers), in swatch
// order. Near neighbours get names of their own, so that no two swatches sound alike.
inline constexpr std::array<StringId, kColourSwatches.size()> kSwatchNames = {
    StringId::str_colour_pink,       StringId::str_colour_red,        StringId::str_colour_orange,
    StringId::str_colour_yellow,     StringId::str_colour_lime,       StringId::str_colour_lightgreen,
    StringId::str_colour_green,      StringId::str_colour_aquamarine, StringId::str_colour_turquoise,
    StringId::str_colour_skyblue,    StringId::str_colour_azure,      StringId::str_colour_blue,
    StringId::str_colour_indigo,     StringId::str_colour_violet,     StringId::str_colour_purple,
    StringId::str_colour_magenta,    StringId::str_colour_paleyellow, StringId::str_colour_grassgreen,
    StringId::str_colour_salmon,     StringId::str_colour_brick,      StringId::str_colour_crimson,
    StringId::str_colour_steelblue,  StringId::str_colour_emerald,    StringId::str_colour_slateblue,
    StringId::str_colour_lavender,   StringId::str_colour_cobalt,
};

// The sliders' names, in component order (red, green, blue).
inline constexpr std::array<StringId, 3> kComponentNames = {StringId::str_colour_red, StringId::str_colour_green,
                                                            StringId::str_colour_blue};
