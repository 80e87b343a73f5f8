// The shipped language files, read from the language folder beside the programs through
// the real loader (natively with iconv, under Wine with the system's conversion).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "i18n/language.h"
#include "i18n/string_ids.h"
#include "i18n/text_table.h"

namespace {

std::u16string ProgramFolder() {
  // The tests run in the folder of the programs (bin/).
  return std::filesystem::current_path().u16string() + u"\\";
}

std::set<std::u16string> IdsInDocument(CXmlReader& document) {
  std::set<std::u16string> ids;
  document.ResetPosition();
  if (!document.FindChildElement(u"config")) return ids;
  document.IntoElement();
  while (document.FindChildElement()) ids.insert(std::u16string(document.ElementName(document.CurrentPosition().child)));
  return ids;
}

TEST(ShippedLanguageFiles, EveryFileGivesAllTexts) {
  std::set<std::u16string> expected;
  for (std::size_t i = 0; i < kStringIdCount; ++i) {
    const auto name = StringIdName(static_cast<StringId>(i));
    expected.insert(std::u16string(name.begin(), name.end()));
  }
  for (const LanguageRow& row : LanguageTable()) {
    SCOPED_TRACE(std::string(row.file, row.file + std::char_traits<char16_t>::length(row.file)));
    ClearTexts();
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(ProgramFolder(), row.index)))
        << std::string(LanguageDocument().Status().begin(), LanguageDocument().Status().end());
    for (std::size_t i = 0; i < kStringIdCount; ++i)
      EXPECT_FALSE(GetText(static_cast<StringId>(i)).empty()) << StringIdName(static_cast<StringId>(i));
    EXPECT_EQ(IdsInDocument(LanguageDocument()), expected);
  }
}

TEST(ShippedLanguageFiles, EncodingsAreMixed) {
  std::set<std::u16string> encodings;
  for (const LanguageRow& row : LanguageTable()) {
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(ProgramFolder(), row.index)));
    const std::u16string& status = LanguageDocument().Status();
    encodings.insert(status.substr(0, status.find(u" length")));
  }
  EXPECT_TRUE(encodings.count(u"UTF-8"));
  EXPECT_TRUE(encodings.count(u"UTF-8 BOM +"));
  EXPECT_TRUE(encodings.count(u"UTF-16LE BOM +"));
  EXPECT_TRUE(encodings.count(u"windows-1251"));
}

TEST(ShippedLanguageFiles, StartupWithoutSettingsLoadsEnglish) {
  // A program folder with the shipped English file and no skins/languagetype.ini.
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "tavix_startup_language";
  fs::remove_all(folder);
  fs::create_directories(folder / "language");
  fs::copy_file(fs::current_path() / "language" / "en.xml", folder / "language" / "en.xml");
  ClearTexts();
  SetCurrentLanguageIndex(0);
  EXPECT_EQ(LoadStartupLanguage(folder.u16string() + u"\\"), kDefaultLanguageIndex);
  EXPECT_EQ(GetText(StringId::str_OK), u"OK");
  EXPECT_EQ(GetText(StringId::str_exit), u"Exit");
  fs::remove_all(folder);
}

}  // namespace
