#include "i18n/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "i18n/string_ids.h"
#include "i18n/text_table.h"

namespace {

namespace fs = std::filesystem;

// A scratch program folder with a skins/ and a language/ folder.
class LanguageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("tavix_lang_") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "skins");
    fs::create_directories(dir_ / "language");
    ClearTexts();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::u16string Folder() const { return dir_.u16string() + u"\\"; }
  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
    return (dir_ / name).u16string();
  }

  fs::path dir_;
};

using LanguageFile = LanguageFolder;

TEST_F(LanguageFile, TextsUnderConfigOfTheRoot) {
  const auto path = Write("a.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<language name=\"x\">\n<config>\n"
                          "<str_OK>OK</str_OK>\n<str_exit lang=\"en\">Exit</str_exit>\n"
                          "<str_copy>Copy &amp; paste</str_copy>\n"
                          "<str_msg5><![CDATA[<b>&amp;</b>]]></str_msg5>\n"
                          "<str_msg6>\r\n  two lines\r\n</str_msg6>\n"
                          "<str_OK>second</str_OK>\n<str_unknown>x</str_unknown>\n"
                          "<str_cut><b>nested</b></str_cut>\n<str_all/>\n"
                          "</config>\n</language>\n");
  ASSERT_TRUE(LoadLanguageFile(path));
  EXPECT_EQ(GetText(StringId::str_OK), u"OK") << "the first occurrence counts";
  EXPECT_EQ(GetText(StringId::str_exit), u"Exit");
  EXPECT_EQ(GetText(StringId::str_copy), u"Copy & paste");
  EXPECT_EQ(GetText(StringId::str_msg5), u"<b>&amp;</b>");
  EXPECT_EQ(GetText(StringId::str_msg6), u"\r\n  two lines\r\n");
  EXPECT_EQ(GetText(StringId::str_cut), u"");
  EXPECT_EQ(GetText(StringId::str_all), u"");
  EXPECT_EQ(GetText(StringId::str_about), u"");
}

TEST_F(LanguageFile, NestedConfigIsSearchedWhenTheOuterLacksTheId) {
  const auto path = Write("a.xml",
                          "<r><config><str_exit>Exit</str_exit><other/><config><str_OK>Inner OK</str_OK>"
                          "<str_exit>inner exit</str_exit><config><str_copy>Deep</str_copy></config></config>"
                          "<config><str_cut>second nested</str_cut></config></config></r>");
  ASSERT_TRUE(LoadLanguageFile(path));
  EXPECT_EQ(GetText(StringId::str_OK), u"Inner OK");
  EXPECT_EQ(GetText(StringId::str_exit), u"Exit");
  EXPECT_EQ(GetText(StringId::str_copy), u"Deep");
  EXPECT_EQ(GetText(StringId::str_cut), u"") << "only the first nested config is on the chain";
}

TEST_F(LanguageFile, RootNamedConfigGivesEmptyTexts) {
  SetText(StringId::str_OK, u"old");
  const auto path = Write("a.xml", "<config><str_OK>OK</str_OK></config>");
  ASSERT_TRUE(LoadLanguageFile(path));
  EXPECT_EQ(GetText(StringId::str_OK), u"");
}

TEST_F(LanguageFile, MissingIdEmptiesTheOldText) {
  ASSERT_TRUE(LoadLanguageFile(Write("a.xml", "<r><config><str_OK>OK</str_OK><str_exit>Exit</str_exit></config></r>")));
  ASSERT_TRUE(LoadLanguageFile(Write("b.xml", "<r><config><str_OK>Oui</str_OK></config></r>")));
  EXPECT_EQ(GetText(StringId::str_OK), u"Oui");
  EXPECT_EQ(GetText(StringId::str_exit), u"");
}

TEST_F(LanguageFile, BadFilesLeaveTheTableAlone) {
  ASSERT_TRUE(LoadLanguageFile(Write("a.xml", "<r><config><str_OK>OK</str_OK></config></r>")));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"unclosed.xml", "<r><config><str_OK>Bad</str_OK></config>"},
      {"mismatch.xml", "<r><config><str_OK>Bad</str_exit></config></r>"},
      {"two_roots.xml", "<r><config><str_OK>Bad</str_OK></config></r><r/>"},
      {"empty.xml", ""},
      {"utf16_without_mark.xml", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><config><str_OK>Bad</str_OK></config></r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(LoadLanguageFile(Write(c.name, c.bytes)));
    EXPECT_EQ(GetText(StringId::str_OK), u"OK");
  }
  EXPECT_FALSE(LoadLanguageFile(Folder() + u"language\\missing.xml"));
  EXPECT_FALSE(LoadLanguageFile(Folder())) << "the bare program folder is no file";
  EXPECT_EQ(GetText(StringId::str_OK), u"OK");
}

TEST_F(LanguageFile, Utf8AndUtf16FilesGiveTheSameTexts) {
  const std::u16string text = u"<r><config><str_OK>\u041e\u041a \U0001F600</str_OK></config></r>";
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : text) {
    utf16.push_back(static_cast<char>(c & 0xFF));
    utf16.push_back(static_cast<char>(c >> 8));
  }
  ASSERT_TRUE(LoadLanguageFile(Write("16.xml", utf16)));
  const std::u16string fromUtf16 = GetText(StringId::str_OK);
  ClearTexts();
  ASSERT_TRUE(LoadLanguageFile(Write("8.xml", "<r><config><str_OK>\xD0\x9E\xD0\x9A \xF0\x9F\x98\x80</str_OK></config></r>")));
  EXPECT_EQ(GetText(StringId::str_OK), fromUtf16);
  EXPECT_EQ(fromUtf16, u"\u041e\u041a \U0001F600");
}

TEST(LanguageTable, TwelveRowsInIndexOrder) {
  const auto& table = LanguageTable();
  ASSERT_EQ(table.size(), 12u);
  const char16_t* names[] = {u"Chinese", u"English", u"French", u"Korean", u"German", u"Italian",
                             u"Spanish", u"Dutch", u"Portuguese", u"Russian", u"Ukrainian", u"Trad.Chinese"};
  const char16_t* files[] = {u"sc", u"en", u"fre", u"kor", u"ger", u"ita", u"span", u"dutch", u"pt", u"rus", u"ukr", u"tw"};
  const int lists[] = {173, 174, 176, 184, 183, 177, 180, 175, 178, 179, 182, 173};
  const int flags[] = {162, 164, 165, 168, 166, 167, 171, 163, 169, 170, 172, 162};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(table[i].index, i + 1);
    EXPECT_EQ(std::u16string(table[i].displayName), names[i]);
    EXPECT_EQ(std::u16string(table[i].file), std::u16string(u"language\\") + files[i] + u".xml");
    EXPECT_EQ(table[i].listPicture, lists[i]);
    EXPECT_EQ(table[i].flagPicture, flags[i]);
    EXPECT_EQ(FindLanguage(i + 1), &table[i]);
  }
  EXPECT_EQ(FindLanguage(0), nullptr);
  EXPECT_EQ(FindLanguage(13), nullptr);
  EXPECT_EQ(LanguageFilePath(u"C:\\P\\", 3), u"C:\\P\\language\\fre.xml");
  EXPECT_EQ(LanguageFilePath(u"C:\\P\\", 0), u"C:\\P\\");
  EXPECT_EQ(LanguageSettingsPath(u"C:\\P\\"), u"C:\\P\\\\skins\\languagetype.ini");
}

using LanguageIndex = LanguageFolder;

TEST_F(LanguageIndex, MissingFileReadsZeroAndWriteCreatesIt) {
  SetCurrentLanguageIndex(5);
  EXPECT_EQ(ReadLanguageIndex(Folder()), 0);
  EXPECT_EQ(CurrentLanguageIndex(), 0);
  SetCurrentLanguageIndex(7);
  ASSERT_TRUE(WriteLanguageIndex(Folder()));
  SetCurrentLanguageIndex(0);
  EXPECT_EQ(ReadLanguageIndex(Folder()), 7);
  SetCurrentLanguageIndex(11);
  ASSERT_TRUE(WriteLanguageIndex(Folder()));
  EXPECT_EQ(ReadLanguageIndex(Folder()), 11);
}

TEST_F(LanguageIndex, ValuesThatAreNotNumbers) {
  const struct {
    std::string file;
    int index;
  } cases[] = {
      {"[languagetype]\r\nvalue=3\r\n", 3},
      {"[other]\r\nvalue=4\r\n[languagetype]\r\nvalue=12\r\n", 12},
      {"[languagetype]\r\nvalue=abc\r\n", 0},
      {"[languagetype]\r\nvalue=9x\r\n", 9},
      {"[languagetype]\r\nvalue=\r\n", 0},
      {"[languagetype]\r\nvalue=-1\r\n", -1},
      {"[languagetype]\r\nother=5\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write("skins/languagetype.ini", c.file);
    EXPECT_EQ(ReadLanguageIndex(Folder()), c.index);
  }
}

TEST_F(LanguageIndex, WriteKeepsOtherSections) {
  Write("skins/languagetype.ini", "[other]\r\nkey=1\r\n[languagetype]\r\nvalue=3\r\n");
  SetCurrentLanguageIndex(10);
  ASSERT_TRUE(WriteLanguageIndex(Folder()));
  EXPECT_EQ(ReadLanguageIndex(Folder()), 10);
  std::ifstream in(dir_ / "skins" / "languagetype.ini");
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("key=1"), std::string::npos);
}

TEST_F(LanguageIndex, StartupFallsBackToEnglish) {
  Write("language/en.xml", "<r><config><str_OK>OK</str_OK></config></r>");
  Write("language/fre.xml", "<r><config><str_OK>Valider</str_OK></config></r>");
  const struct {
    const char* settings;
    int index;
    std::u16string ok;
  } cases[] = {
      {nullptr, 2, u"OK"},
      {"[languagetype]\r\nvalue=0\r\n", 2, u"OK"},
      {"[languagetype]\r\nvalue=13\r\n", 2, u"OK"},
      {"[languagetype]\r\nvalue=junk\r\n", 2, u"OK"},
      {"[languagetype]\r\nvalue=3\r\n", 3, u"Valider"},
      // German is stored but its file is missing.
      {"[languagetype]\r\nvalue=5\r\n", 2, u"OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    fs::remove(dir_ / "skins" / "languagetype.ini");
    if (c.settings) Write("skins/languagetype.ini", c.settings);
    ClearTexts();
    EXPECT_EQ(LoadStartupLanguage(Folder()), c.index);
    EXPECT_EQ(CurrentLanguageIndex(), c.index);
    EXPECT_EQ(GetText(StringId::str_OK), c.ok);
    // The fallback is for this run only: the stored value stays as it was.
    if (c.settings) {
      std::ifstream in(dir_ / "skins" / "languagetype.ini", std::ios::binary);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(content, c.settings);
    }
  }
}

// The capture tool reads its one text from the stored language's file, without the table.
TEST_F(LanguageIndex, StoredLanguageTextWithEnglishFallbacks) {
  Write("language/en.xml", "<r><config><str_cutpic_savefailed>Not saved:</str_cutpic_savefailed></config></r>");
  Write("language/ger.xml",
        "<r><config><str_cutpic_savefailed>Nicht gespeichert:</str_cutpic_savefailed></config></r>");
  Write("language/fre.xml", "<r><config><str_OK>Valider</str_OK></config></r>");
  const std::u16string builtIn(EnglishFallbackText(StringId::str_cutpic_savefailed));
  const struct {
    const char* settings;
    std::u16string text;
  } cases[] = {
      {"[languagetype]\r\nvalue=5\r\n", u"Nicht gespeichert:"},
      {nullptr, u"Not saved:"},                                // nothing stored: English
      {"[languagetype]\r\nvalue=13\r\n", u"Not saved:"},   // no such language
      {"[languagetype]\r\nvalue=7\r\n", u"Not saved:"},    // Spanish has no file
      {"[languagetype]\r\nvalue=3\r\n", builtIn},          // French lacks the id
  };
  SetText(StringId::str_cutpic_savefailed, u"from the table");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "none");
    fs::remove(dir_ / "skins" / "languagetype.ini");
    if (c.settings) Write("skins/languagetype.ini", c.settings);
    EXPECT_EQ(ReadStoredLanguageText(Folder(), StringId::str_cutpic_savefailed), c.text);
  }
  EXPECT_EQ(GetText(StringId::str_cutpic_savefailed), u"from the table");
  EXPECT_FALSE(builtIn.empty());
}

TEST(TextTable, FailureReportsFallBackToEnglish) {
  const StringId reports[] = {StringId::str_backup_writefailed, StringId::str_backup_unreadable,
                              StringId::str_backup_notbackup,   StringId::str_cutpic_savefailed,
                              StringId::str_target_notweb,      StringId::str_target_network,
                              StringId::str_capture_missing};
  for (StringId id : reports) {
    SCOPED_TRACE(StringIdName(id));
    SetText(id, u"");
    EXPECT_FALSE(GetTextOrEnglish(id).empty());
    EXPECT_EQ(GetTextOrEnglish(id), EnglishFallbackText(id));
    SetText(id, u"Übersetzt");
    EXPECT_EQ(GetTextOrEnglish(id), u"Übersetzt");
  }
  // Every other text stays as the language file gives it, empty included.
  SetText(StringId::str_OK, u"");
  EXPECT_EQ(GetTextOrEnglish(StringId::str_OK), u"");
  EXPECT_TRUE(EnglishFallbackText(StringId::str_OK).empty());
}

TEST(LanguageIndexParse, Decimal) {
  EXPECT_EQ(ParseDecimal(u"12"), 12);
  EXPECT_EQ(ParseDecimal(u"  7"), 7);
  EXPECT_EQ(ParseDecimal(u"+4"), 4);
  EXPECT_EQ(ParseDecimal(u"x1"), 0);
  EXPECT_EQ(ParseDecimal(u""), 0);
  EXPECT_EQ(ParseDecimal(u"99999999999"), 2147483647);
}

}  // namespace
