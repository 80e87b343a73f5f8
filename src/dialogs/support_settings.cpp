#include "dialogs/support_settings.h"

#include "i18n/language.h"
#include "i18n/text_platform.h"

namespace {

bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::u16string_view text) {
  if (text.empty() || text.size() > kSupportAddressMaxLength) return false;
  std::size_t schemeLength = 0;
  if (StartsWithFolded(text, u"https://")) {
    schemeLength = 8;
  } else if (StartsWithFolded(text, u"http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  if (text.size() == schemeLength) return false;
  for (char16_t c : text) {
    if (c <= u' ' || c == 0x7F || c == u'"') return false;
  }
  return true;
}

std::u16string ReadSupportAddress(std::u16string_view programFolder) {
  // One unit more than the longest accepted value, so a cut value shows as too long.
  std::u16string value = ReadIniString(LanguageSettingsPath(programFolder), kSupportSection, kSupportAddressKey,
                                       u"", kSupportAddressMaxLength + 2);
  if (!IsWebAddress(value)) return std::u16string(kDefaultSupportAddress);
  return value;
}
