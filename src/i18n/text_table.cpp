#include "i18n/text_table.h"

#include <array>

namespace {

std::array<std::u16string, kStringIdCount>& Texts() {
  static std::array<std::u16string, kStringIdCount> texts;
  return texts;
}

struct EnglishFallback {
  StringId id;
  std::u16string_view text;
};

// A language file of an older release, or one edited by hand, may lack these.
constexpr EnglishFallback kEnglishFallbacks[] = {
    {StringId::str_backup_writefailed, u"The backup file could not be written. No file was changed."},
    {StringId::str_backup_unreadable, u"The file could not be read. Nothing was changed."},
    {StringId::str_backup_notbackup, u"This file is not a configuration backup. Nothing was changed."},
    {StringId::str_cutpic_savefailed, u"The picture could not be saved:"},
    {StringId::str_target_notweb, u"This key's web address does not start with http:// or https://, so it was not opened."},
    {StringId::str_target_network, u"This key's target is on a network or device path, so it was not opened."},
    {StringId::str_capture_missing, u"Clipcam.exe is missing from the program folder, so no capture was started."},
};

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

std::u16string_view EnglishFallbackText(StringId id) {
  for (const EnglishFallback& fallback : kEnglishFallbacks) {
    if (fallback.id == id) return fallback.text;
  }
  return {};
}

const std::u16string& GetTextOrEnglish(StringId id) {
  const std::u16string& text = GetText(id);
  if (!text.empty()) return text;
  // Kept as strings, so that callers may hold on to the text like to one of the table.
  static const std::array<std::u16string, kStringIdCount> english = [] {
    std::array<std::u16string, kStringIdCount> texts;
    for (const EnglishFallback& fallback : kEnglishFallbacks)
      texts[static_cast<std::size_t>(fallback.id)] = std::u16string(fallback.text);
    return texts;
  }();
  const auto index = static_cast<std::size_t>(id);
  return index < kStringIdCount ? english[index] : text;
}
