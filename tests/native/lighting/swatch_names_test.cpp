// The lighting page's swatches as a screen reader names them: a colour word in every shipped
// language, and no two swatches alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "i18n/language.h"
#include "i18n/text_table.h"
#include "lighting/swatch_names.h"

namespace {

TEST(SwatchNames, EverySwatchHasItsOwnColourWordInEveryLanguage) {
  for (const LanguageRow& row : LanguageTable()) {
    ClearTexts();
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(std::filesystem::current_path().u16string() + u"\\", row.index)));
    std::set<std::u16string> names;
    for (StringId id : kSwatchNames) {
      EXPECT_FALSE(GetText(id).empty()) << row.index << " " << StringIdName(id);
      EXPECT_TRUE(names.insert(GetText(id)).second) << row.index << " " << StringIdName(id) << " repeats a name";
    }
  }
  ClearTexts();
}

TEST(SwatchNames, TheRedSwatchIsCalledRed) {
  // The names are in swatch order: the swatch that is mostly red carries the red name, the
  // mostly blue one the blue name.
  EXPECT_EQ(kSwatchNames[1], StringId::str_colour_red);
  EXPECT_GT(kColourSwatches[1].colour.red, 2 * kColourSwatches[1].colour.green);
  EXPECT_EQ(kSwatchNames[11], StringId::str_colour_blue);
  EXPECT_GT(kColourSwatches[11].colour.blue, 2 * kColourSwatches[11].colour.red);
}

}  // namespace
