#include "i18n/text_table.h"

#include <array>

namespace {

std::array<std::u16string, kStringIdCount>& Texts() {
  static std::array<std::u16string, kStringIdCount> texts;
  return texts;
}

}  // namespace

const std::u16string& GetText(StringId id) {
  static const std::u16string empty;
  const auto index = static_cast<std::size_t>(id);
  return index < kStringIdCount ? Texts()[index] : empty;
}

void SetText(StringId id, std::u16string text) {
  const auto index = static_cast<std::size_t>(id);
  if (index < kStringIdCount) Texts()[index] = std::move(text);
}

void ClearTexts() {
  for (auto& text : Texts()) text.clear();
}
