#pragma once

#include <cstddef>
#include <string>

// What a screen reader calls a key of the keyboard picture, in the current language: its
// legend where the legend is the name ("A", "F5", "G1", "1"), a word where the cap shows a
// symbol, an abbreviation or nothing ("Space", "Left Shift", "Up arrow"), and the number pad's
// keys with the pad's name in front ("Num 7"). `pictureIndex` counts as the keyboard picture's
// navigation does: the key buttons in button order, then the G keys.
std::u16string PictureKeyName(std::size_t pictureIndex);
