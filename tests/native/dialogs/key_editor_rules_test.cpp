#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/key_editor_rules.h"

namespace {

constexpr uint32_t kPress = 0x00;
constexpr uint32_t kRelease = 0x80;
constexpr uint32_t kLeftCtrl = 0xA2;
constexpr uint32_t kRightCtrl = 0xA3;
constexpr uint32_t kLeftShift = 0xA0;
constexpr uint32_t kLeftAlt = 0xA4;
constexpr uint32_t kLeftWin = 0x5B;

using Report = std::pair<uint32_t, uint32_t>;  // virtual-key code, hook flags

struct ComboCase {
  const char* name;
  std::vector<Report> reports;
  uint32_t code;
};

// Sequences of hook reports as the single-combination editor receives them (message 0x40A).
TEST(SingleComboCapture, CodesFromHookReports) {
  const ComboCase cases[] = {
      {"Ctrl then A", {{kLeftCtrl, kPress}, {'A', kPress}, {'A', kRelease}, {kLeftCtrl, kRelease}}, 0x00040100},
      {"Ctrl twice then A",
       {{kLeftCtrl, kPress}, {kLeftCtrl, kRelease}, {kLeftCtrl, kPress}, {kLeftCtrl, kRelease}, {'A', kPress},
        {'A', kRelease}},
       0x00040000},
      {"Ctrl and Alt without a key: Alt's usage, Ctrl dropped",
       {{kLeftCtrl, kPress}, {kLeftAlt, 0x20}, {kLeftAlt, 0xA0}, {kLeftCtrl, kRelease}},
       0x00E20000},
      {"Shift alone", {{kLeftShift, kPress}, {kLeftShift, kRelease}}, 0x00E10000},
      {"Ctrl, Shift, A",
       {{kLeftCtrl, kPress}, {kLeftShift, kPress}, {'A', kPress}, {'A', kRelease}, {kLeftShift, kRelease},
        {kLeftCtrl, kRelease}},
       0x00040300},
      // Mend: a held Ctrl repeats its press until C comes; only the first press flips it.
      {"held Ctrl auto-repeating before C",
       {{kLeftCtrl, kPress}, {kLeftCtrl, kPress}, {kLeftCtrl, kPress}, {kLeftCtrl, kPress}, {kLeftCtrl, kPress},
        {'C', kPress}, {'C', kRelease}, {kLeftCtrl, kRelease}},
       0x00060100},
      {"held Ctrl repeating an even number of times",
       {{kLeftCtrl, kPress}, {kLeftCtrl, kPress}, {'C', kPress}, {kLeftCtrl, kRelease}}, 0x00060100},
      {"Win then L", {{kLeftWin, kPress}, {kLeftWin, kRelease}, {'L', kPress}}, 0x000F0800},
      {"Alt then F4 (Alt reported with its 0x20 flag)", {{kLeftAlt, 0x20}, {0x73, 0x20}}, 0x003D0400},
      {"a release of another key after a press: the released key counts",
       {{'A', kPress}, {'B', kRelease}}, 0x00050000},
      {"no key, no modifier", {}, 0},
      {"a key outside the usage table gives code byte 0", {{kLeftCtrl, kPress}, {0xFF, kPress}}, 0x00E00000},
      // Right-hand Ctrl reported first as the left-hand key (xdotool under Wine): one switch.
      {"right Ctrl arriving as left Ctrl first",
       {{kLeftCtrl, kPress}, {kRightCtrl, 0x01}, {'C', kPress}, {kRightCtrl, 0x81}, {kLeftCtrl, kRelease}},
       0x00060100},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.name);
    SingleComboCapture capture;
    for (const auto& [key, flags] : c.reports) capture.OnHookReport(key, flags);
    EXPECT_EQ(capture.Code(), c.code) << std::hex << capture.Code();
  }
}

// Keys that work the dialog with the keyboard alone: Tab moves on, and keys typed while a button
// has the focus press it; neither makes the combination.
TEST(SingleComboCapture, KeysThatWorkTheDialogAreNoPartOfTheCombination) {
  struct Step {
    uint32_t key;
    uint32_t flags;
    bool buttonFocused;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    uint32_t code;
  } cases[] = {
      {"Ctrl, C, Tab to OK, Enter",
       {{kLeftCtrl, kPress, false}, {'C', kPress, false}, {'C', kRelease, false}, {kLeftCtrl, kRelease, false},
        {0x09, kPress, false}, {0x09, kRelease, true}, {0x0D, kPress, true}, {0x0D, kRelease, true}},
       0x00060100},
      {"Tab alone is never the key", {{0x09, kPress, false}, {0x09, kRelease, false}}, 0},
      {"Space on a modifier's button", {{'A', kPress, false}, {' ', kPress, true}, {' ', kRelease, true}}, 0x00040000},
      {"Shift+Tab from a button leaves Shift as it was",
       {{kLeftShift, kPress, true}, {0x09, kPress, true}, {kLeftShift, kRelease, true}}, 0},
      // Ctrl pressed in the combination and let go on a button: the next press flips it again.
      {"a modifier let go on a button counts as up",
       {{kLeftCtrl, kPress, false}, {kLeftCtrl, kRelease, true}, {kLeftCtrl, kPress, false}, {'A', kPress, false}},
       0x00040000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SingleComboCapture capture;
    for (const Step& step : c.steps) capture.OnHookReport(step.key, step.flags, step.buttonFocused);
    EXPECT_EQ(capture.Code(), c.code) << std::hex << capture.Code();
  }
}

// Every report without the release bit is a press, whatever else its flags say; every
// report with it is a release. Wine never sets 0x20, so these flag values are tested here.
TEST(SingleComboCapture, PressesAndReleasesByTheReleaseBit) {
  const uint32_t presses[] = {0x00, 0x01, 0x10, 0x11, 0x20, 0x21, 0x30, 0x31};
  const uint32_t releases[] = {0x80, 0x81, 0x90, 0x91, 0xA0, 0xA1, 0xB0, 0xB1};
  for (uint32_t press : presses) {
    for (uint32_t release : releases) {
      SCOPED_TRACE(testing::Message() << std::hex << press << " " << release);
      SingleComboCapture capture;
      EXPECT_EQ(capture.OnHookReport(kLeftCtrl, press), SingleComboCapture::Change::Modifier);
      EXPECT_TRUE(capture.Checked(kComboCtrl));
      EXPECT_EQ(capture.OnHookReport(kLeftCtrl, press), SingleComboCapture::Change::None);  // repeat
      EXPECT_EQ(capture.OnHookReport(kLeftCtrl, release), SingleComboCapture::Change::None);
      EXPECT_TRUE(capture.Checked(kComboCtrl));
      EXPECT_EQ(capture.OnHookReport(kLeftCtrl, press), SingleComboCapture::Change::Modifier);
      EXPECT_FALSE(capture.Checked(kComboCtrl));
    }
  }
}

TEST(SingleComboCapture, ModifierKeysAndTheirSwitches) {
  const std::pair<uint32_t, int> keys[] = {
      {0x11, kComboCtrl},  {0xA2, kComboCtrl},  {0xA3, kComboCtrl},  {0x12, kComboAlt}, {0xA4, kComboAlt},
      {0xA5, kComboAlt},   {0x10, kComboShift}, {0xA0, kComboShift}, {0xA1, kComboShift}, {0x5B, kComboWin},
      {0x5C, kComboWin},   {0x41, -1},          {0x5D, -1},          {0x14, -1},
  };
  for (const auto& [key, modifier] : keys) EXPECT_EQ(ComboModifierOfKey(key), modifier) << std::hex << key;
}

TEST(SingleComboCapture, ButtonsAndForgottenHeldKeys) {
  SingleComboCapture capture;
  capture.Toggle(kComboShift);
  capture.OnHookReport('Z', kPress);
  EXPECT_EQ(capture.Code(), 0x001D0200u);
  capture.Toggle(kComboShift);
  EXPECT_EQ(capture.Code(), 0x001D0000u);
  // A Ctrl held while capture was off: its release never came. The next press counts.
  capture.OnHookReport(kLeftCtrl, kPress);
  capture.ForgetHeldKeys();
  EXPECT_EQ(capture.OnHookReport(kLeftCtrl, kPress), SingleComboCapture::Change::Modifier);
  EXPECT_FALSE(capture.Checked(kComboCtrl));
}

TEST(BasicFunctions, RowsAndCodes) {
  EXPECT_EQ(BasicFunctionCode(0, 50), 0x003D0400u);
  EXPECT_EQ(BasicFunctionCode(8, 50), 0x00090100u);
  EXPECT_EQ(BasicFunctionCode(14, 50), 0x01830004u);
  EXPECT_EQ(BasicFunctionCode(22, 5), 0xC1050003u);
  EXPECT_EQ(BasicFunctionCode(23, 5), 0xC2050003u);
  EXPECT_EQ(BasicFunctionCode(24, 50), 0xC3320003u);
  EXPECT_EQ(BasicFunctionCode(-1, 5), 0u);  // no selected row
  EXPECT_EQ(BasicFunctionCode(25, 5), 0u);
  EXPECT_EQ(kBasicFunctions[0].text, StringId::str_close);
  EXPECT_EQ(kBasicFunctions[24].text, StringId::str_cutpic3);
}

TEST(AdvancedRows, FirstCheckedRowWithAPath) {
  KeySettingResult result;
  result.keyIndex = 7;
  std::vector<AdvancedRowChoice> rows(4);
  rows[1].path = u"C:\\Games\\game.exe";
  rows[1].checked = true;
  FillAdvancedResult(result, rows);
  EXPECT_EQ(result.code, 0xC7070003u);
  EXPECT_EQ(ResultText(result), u"C:\\Games\\game.exe");

  // The sound row checked without a path: nothing qualifies, so the dialog ends like Cancel.
  rows[1].checked = false;
  rows[0].checked = true;
  FillAdvancedResult(result, rows);
  EXPECT_EQ(result.code, 0u);

  rows[0].checked = false;
  rows[3].checked = true;
  rows[3].path = std::u16string(300, u'x');
  FillAdvancedResult(result, rows);
  EXPECT_EQ(result.code, 0xC6070003u);
  EXPECT_EQ(ResultText(result).size(), 259u);
  EXPECT_EQ(AdvancedRowCode(0, 1), 0xC4010003u);
  EXPECT_EQ(AdvancedRowCode(2, 1), 0xC5010003u);
}

TEST(MacroResult, CodeEightAndTheIdInTheFirstTwoUnits) {
  KeySettingResult result;
  result.text[2] = u'k';  // left as it was
  FillMacroResult(result, std::nullopt);
  EXPECT_EQ(result.code, 0u);
  FillMacroResult(result, 0xABCD0000u);  // a low word of zero must not end the text
  EXPECT_EQ(result.code, 8u);
  uint32_t id = 0;
  std::memcpy(&id, result.text.data(), sizeof id);
  EXPECT_EQ(id, 0xABCD0000u);
  EXPECT_EQ(result.text[2], u'k');
  const std::u16string text = ResultText(result);
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(text[1], 0xABCD);
}

}  // namespace
