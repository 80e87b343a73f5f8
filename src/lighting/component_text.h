#pragma once

#include <string_view>

// What a colour component's edit does with the text the user left in it.
enum class ComponentTextAction {
  None,     // no number yet (empty, or a lone minus sign): wait for more
  Take,     // a value of 0 to 255: it becomes the component
  SetZero,  // negative: the text becomes "0"
  Set255,   // above 255: the text becomes "255"
};

struct ComponentText {
  ComponentTextAction action;
  int value;  // the number read; 0 when there are no digits
};

// Reads the number as the shell's string-to-integer conversion does (an optional leading
// minus sign, then the leading decimal digits; no digits give 0) and says what to do.
ComponentText ReadComponentText(std::u16string_view text);

// Whether the edit's new text continues the typing that left `previous` there: a text that only
// grows does ("3", "30", "300"); anything else (a deletion, a replaced selection, the same text
// again) starts a new typing, whose rejected entry goes back to the value it started from.
bool ContinuesTyping(std::u16string_view previous, std::u16string_view text);
