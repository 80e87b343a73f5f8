#include "lighting/component_text.h"

ComponentText ReadComponentText(std::u16string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) ++at;
  long long value = 0;
  const std::size_t firstDigit = at;
  // The edit holds 3 characters; the bound only guards a longer text from overflowing.
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value < 1000000) {
    value = value * 10 + (text[at] - u'0');
    ++at;
  }
  if (at == firstDigit) return {ComponentTextAction::None, 0};
  if (negative) value = -value;
  if (value < 0) return {ComponentTextAction::SetZero, static_cast<int>(value)};
  if (value > 255) return {ComponentTextAction::Set255, static_cast<int>(value)};
  return {ComponentTextAction::Take, static_cast<int>(value)};
}

bool ContinuesTyping(std::u16string_view previous, std::u16string_view text) {
  return text.size() > previous.size() && text.starts_with(previous);
}
