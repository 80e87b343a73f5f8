#include <gtest/gtest.h>

#include "capture/command_line.h"

namespace {

struct Case {
  const char16_t* tail;
  bool run;
  int kind;
  bool sound;
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, GivesKindAndSound) {
  const Case& c = GetParam();
  const ClipcamOptions options = ParseClipcamCommandLine(c.tail);
  EXPECT_EQ(options.run, c.run);
  if (!c.run) return;
  EXPECT_EQ(options.captureKind, c.kind);
  EXPECT_EQ(options.playSound, c.sound);
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandLine,
                         ::testing::Values(Case{u"", false, 0, false},                 //
                                           Case{u"-t desktop -p", true, 1, true},      //
                                           Case{u"-t window -p", true, 2, true},       //
                                           Case{u"-p -t window", true, 2, true},       //
                                           Case{u"-t region -p", true, 3, true},       //
                                           Case{u"-t region window", true, 3, false},  //
                                           Case{u"-t desktop window", true, 2, false}, //
                                           Case{u"-t screen", false, 0, false},        //
                                           Case{u"-p", true, 3, true},                 //
                                           Case{u"-T desktop", true, 3, false},        //
                                           Case{u"-tdesktop", true, 1, false},         //
                                           Case{u"-t C:\\windows\\x", true, 2, false}, //
                                           Case{u"-t Desktop", false, 0, false}));

TEST(CommandLine, SecondFlagIsRecordedAndChangesNothingElse) {
  for (const char16_t* tail : {u"-t window -p", u"-t desktop", u"-p", u"-t screen"}) {
    const ClipcamOptions without = ParseClipcamCommandLine(tail);
    const ClipcamOptions with = ParseClipcamCommandLine(std::u16string(tail) + u" -c");
    EXPECT_TRUE(with.secondFlag || !with.run);
    EXPECT_FALSE(without.secondFlag);
    EXPECT_EQ(with.run, without.run);
    EXPECT_EQ(with.captureKind, without.captureKind);
    EXPECT_EQ(with.playSound, without.playSound);
  }
}

}  // namespace
