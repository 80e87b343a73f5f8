#include <gtest/gtest.h>

#include "model/key_codes.h"

// The layout's character for keys without a fixed name (the prefix runs a US layout).
TEST(KeyboardLayout, CharactersComeFromTheLayout) {
  EXPECT_EQ(GetKeyDisplayName('Q'), u"Q");
  EXPECT_EQ(GetKeyDisplayName('7'), u"7");
  EXPECT_EQ(GetKeyDisplayName(0xBF), u"/");
  EXPECT_EQ(GetKeyDisplayName(0xBD), u"-");
  EXPECT_EQ(GetKeyDisplayName(0x0D), u"Enter");
  EXPECT_EQ(GetKeyDisplayName(0x07), u"");
}
