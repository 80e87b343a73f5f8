#include "i18n/language.h"

#include <climits>

#include "i18n/string_ids.h"
#include "i18n/text_platform.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"

namespace {

constexpr std::array<LanguageRow, kLanguageCount> kLanguages = {{
    {1, u"Chinese", 173, 162, u"language\\sc.xml"},
    {2, u"English", 174, 164, u"language\\en.xml"},
    {3, u"French", 176, 165, u"language\\fre.xml"},
    {4, u"Korean", 184, 168, u"language\\kor.xml"},
    {5, u"German", 183, 166, u"language\\ger.xml"},
    {6, u"Italian", 177, 167, u"language\\ita.xml"},
    {7, u"Spanish", 180, 171, u"language\\span.xml"},
    {8, u"Dutch", 175, 163, u"language\\dutch.xml"},
    {9, u"Portuguese", 178, 169, u"language\\pt.xml"},
    {10, u"Russian", 179, 170, u"language\\rus.xml"},
    {11, u"Ukrainian", 182, 172, u"language\\ukr.xml"},
    {12, u"Trad.Chinese", 173, 162, u"language\\tw.xml"},
}};

int g_languageIndex = 0;

}  // namespace

const std::array<LanguageRow, kLanguageCount>& LanguageTable() { return kLanguages; }

const LanguageRow* FindLanguage(int index) {
  return index >= 1 && index <= kLanguageCount ? &kLanguages[static_cast<std::size_t>(index - 1)] : nullptr;
}

CXmlReader& LanguageDocument() {
  static CXmlReader document;
  return document;
}

std::u16string LookUpText(CXmlReader& document, std::u16string_view id) {
  document.ResetPosition();
  // Each pass enters the next nested "config"; the tree is finite, so the walk ends.
  while (document.FindChildElement(u"config")) {
    document.IntoElement();
    if (document.FindChildElement(id)) return document.GetChildText();
  }
  return {};
}

bool LoadLanguageFile(std::u16string_view path) {
  CXmlReader& document = LanguageDocument();
  uint32_t flags = 0;
  document.SetDocFlags(0);
  if (!document.LoadFile(path, flags)) return false;
  if (!document.ParseDocument()) return false;
  std::array<std::u16string, kStringIdCount> texts;
  for (std::size_t i = 0; i < kStringIdCount; ++i)
    texts[i] = LookUpText(document, AsciiToU16String(StringIdName(static_cast<StringId>(i))));
  for (std::size_t i = 0; i < kStringIdCount; ++i) SetText(static_cast<StringId>(i), std::move(texts[i]));
  return true;
}

int CurrentLanguageIndex() { return g_languageIndex; }
void SetCurrentLanguageIndex(int index) { g_languageIndex = index; }

std::u16string LanguageSettingsPath(std::u16string_view programFolder) {
  return std::u16string(programFolder) + u"\\skins\\languagetype.ini";
}

std::u16string LanguageFilePath(std::u16string_view programFolder, int index) {
  std::u16string path(programFolder);
  if (const LanguageRow* row = FindLanguage(index)) path += row->file;
  return path;
}

int ParseDecimal(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int ReadLanguageIndex(std::u16string_view programFolder) {
  const std::u16string value =
      ReadIniString(LanguageSettingsPath(programFolder), u"languagetype", u"value", u"0", 256);
  g_languageIndex = ParseDecimal(value);
  return g_languageIndex;
}

bool WriteLanguageIndex(std::u16string_view programFolder) {
  std::u16string digits;
  long long value = g_languageIndex;
  const bool negative = value < 0;
  if (negative) value = -value;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return WriteIniString(LanguageSettingsPath(programFolder), u"languagetype", u"value", digits);
}

int LoadStartupLanguage(std::u16string_view programFolder) {
  ReadLanguageIndex(programFolder);
  if (!FindLanguage(g_languageIndex)) g_languageIndex = kDefaultLanguageIndex;
  if (LoadLanguageFile(LanguageFilePath(programFolder, g_languageIndex))) return g_languageIndex;
  // A stored language whose file is gone would leave every caption empty. English stands
  // in for this run; the stored choice is kept, as the user made it.
  if (g_languageIndex != kDefaultLanguageIndex) {
    g_languageIndex = kDefaultLanguageIndex;
    LoadLanguageFile(LanguageFilePath(programFolder, g_languageIndex));
  }
  return g_languageIndex;
}

std::u16string ReadStoredLanguageText(std::u16string_view programFolder, StringId id) {
  const int stored = ParseDecimal(
      ReadIniString(LanguageSettingsPath(programFolder), u"languagetype", u"value", u"0", 256));
  std::u16string text;
  for (const int index : {stored, kDefaultLanguageIndex}) {
    if (FindLanguage(index) == nullptr) continue;
    CXmlReader document;
    uint32_t flags = 0;
    if (!document.LoadFile(LanguageFilePath(programFolder, index), flags) || !document.ParseDocument()) continue;
    text = LookUpText(document, AsciiToU16String(StringIdName(id)));
    break;
  }
  if (text.empty()) text = EnglishFallbackText(id);
  return text;
}
