// The names a screen reader gives the keys of the keyboard picture, read from the shipped
// language files: every key has one, no two keys share one, and they follow the language.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "i18n/language.h"
#include "i18n/text_table.h"
#include "layout/key_navigation.h"
#include "shell/key_names.h"

namespace {

std::u16string ProgramFolder() { return std::filesystem::current_path().u16string() + u"\\"; }

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool Load(int index) {
  ClearTexts();
  return LoadLanguageFile(LanguageFilePath(ProgramFolder(), index));
}

std::size_t KeyAt(int position) {
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i)
    if (kKeyButtons[i].position == position) return i;
  return kNavigableKeyCount;
}

class KeyNames : public ::testing::Test {
 protected:
  void TearDown() override { ClearTexts(); }
};

TEST_F(KeyNames, EveryKeyHasItsOwnNameInEveryLanguage) {
  for (const LanguageRow& row : LanguageTable()) {
    ASSERT_TRUE(Load(row.index)) << row.index;
    std::map<std::u16string, std::size_t> seen;
    for (std::size_t i = 0; i < kNavigableKeyCount; ++i) {
      const std::u16string name = PictureKeyName(i);
      EXPECT_FALSE(name.empty()) << "language " << row.index << " key " << i;
      const auto [at, fresh] = seen.emplace(name, i);
      EXPECT_TRUE(fresh) << "language " << row.index << ": keys " << at->second << " and " << i << " are both "
                         << Utf8(name);
    }
  }
}

TEST_F(KeyNames, EnglishNames) {
  ASSERT_TRUE(Load(2));
  const struct {
    int position;
    const char* name;
  } cases[] = {
      {50, "A"},          {112, "Esc"},        {18, "F5"},         {1, "1"},           {57, "`"},
      {100, "\\"},        {42, "Space"},       {29, "Left Shift"}, {55, "Right Shift"}, {108, "Num 7"},
      {119, "Num 0"},     {132, "Num +"},      {127, "Num ."},     {134, "Num Enter"},  {24, "Enter"},
      {107, "Num Lock"},  {106, "Up arrow"},   {104, "Menu"},      {83, "Print Screen"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(PictureKeyName(KeyAt(c.position))), c.name) << c.position;
  EXPECT_EQ(Utf8(PictureKeyName(kKeyButtons.size() + 2)), "G3");
  EXPECT_EQ(PictureKeyName(kNavigableKeyCount), u"");
}

TEST_F(KeyNames, NamesFollowTheLanguage) {
  ASSERT_TRUE(Load(5));  // German
  EXPECT_EQ(PictureKeyName(KeyAt(42)), u"Leertaste");
  EXPECT_EQ(PictureKeyName(KeyAt(108)), u"Ziffernblock 7");
  EXPECT_EQ(PictureKeyName(KeyAt(50)), u"A");
  ASSERT_TRUE(Load(10));  // Russian, from its own code page
  EXPECT_EQ(PictureKeyName(KeyAt(42)), u"Пробел");
  ASSERT_TRUE(Load(12));  // Traditional Chinese, UTF-16
  EXPECT_EQ(PictureKeyName(KeyAt(106)), u"上方向鍵");
}

}  // namespace
