#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "i18n/text_table.h"
#include "model/key_codes.h"

namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(UsageTable, FirstMatchWinsInBothDirections) {
  EXPECT_EQ(VirtualKeyToUsage(0x0D), 0x28);  // Enter comes before keypad Enter
  EXPECT_EQ(UsageToVirtualKey(0x58), 0x0D);  // keypad Enter
  EXPECT_EQ(UsageToVirtualKey(0x28), 0x0D);
  EXPECT_EQ(VirtualKeyToUsage(0xAD), 0);     // not in the table
  EXPECT_EQ(UsageToVirtualKey(0x00), 0);
  EXPECT_EQ(UsageToVirtualKey(0x04), 0x41);  // A
  EXPECT_EQ(UsageToVirtualKey(0x27), 0x30);  // 0
  EXPECT_EQ(UsageToVirtualKey(0xE3), 0x5B);  // left Win
  EXPECT_EQ(VirtualKeyToUsage(0x6E), 0x63);  // keypad period
}

TEST(UsageTable, EveryUsageExceptKeypadEnterRoundTrips) {
  for (const auto& pair : kUsageTable) {
    if (pair.usage == 0x58) continue;
    EXPECT_EQ(VirtualKeyToUsage(UsageToVirtualKey(pair.usage)), pair.usage) << std::hex << int(pair.usage);
  }
}

TEST(FactoryKeyMap, HoldsTheFactoryCodes) {
  const KeyMap map = BuildFactoryKeyMap();
  int nonZero = 0;
  for (uint32_t code : map) nonZero += code != 0;
  EXPECT_EQ(nonZero, 140);
  for (int position : {27, 28, 35, 52}) EXPECT_EQ(map[position], 0u) << position;
  for (int position = 144; position < 160; ++position) EXPECT_EQ(map[position], 0u) << position;
  EXPECT_EQ(map[0], 0x001D0000u);
  EXPECT_EQ(map[79], 0x0000000Fu);
  EXPECT_EQ(map[143], 0x0004000Eu);
  for (std::size_t g = 0; g < kGKeyPositions.size(); ++g) EXPECT_EQ(map[kGKeyPositions[g]], kGFunctionCodes[g]);
}

TEST(FactoryKeyMap, PictureKeysCarryKeysOfTheirOwnName) {
  const KeyMap map = BuildFactoryKeyMap();
  std::set<int> positions;
  for (const auto& key : kPictureKeys) {
    positions.insert(key.position);
    EXPECT_EQ(ActionType(map[key.position]), kActionKey) << Narrow(key.name);
  }
  EXPECT_EQ(positions.size(), 104u);
  // A letter key's factory code is its own usage.
  for (const auto& key : kPictureKeys) {
    if (key.name != u"A") continue;
    EXPECT_EQ(UsageToVirtualKey(ActionCodeByte(map[key.position])), 'A');
  }
}

TEST(KeyNames, DisplayAndMacroNames) {
  const struct {
    uint8_t virtualKey;
    const char* name;
  } cases[] = {
      {0x00, ""},   {0xFF, ""},      {0x0D, "Enter"},   {0x1B, "Esc"},    {0x41, "A"},  {0x5A, "Z"},
      {0x31, "1"},  {0xBA, ";"},     {0xC0, "`"},       {0x6C, "\\"},     {0x69, "Num 9"},
      {0x7B, "F12"}, {0xA1, "Shift"}, {0xDA, "(Enter)"}, {0x07, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Narrow(GetKeyDisplayName(c.virtualKey)), c.name) << int(c.virtualKey);

  EXPECT_EQ(Narrow(GetMacroKeyName(0x1041)), "A");  // only the low 8 bits count
  EXPECT_EQ(Narrow(GetMacroKeyName(0xC0)), "~");
  EXPECT_EQ(Narrow(GetMacroKeyName(0x6C)), "NUM Enter");
  EXPECT_EQ(Narrow(GetMacroKeyName(0x27)), "RIGHT");
  EXPECT_EQ(Narrow(GetMacroKeyName(0x07)), "");
}

// Every text of the table is its own id, so the expected texts name the rule that chose them.
class ActionText : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < kStringIdCount; ++i) {
      const auto name = StringIdName(static_cast<StringId>(i));
      SetText(static_cast<StringId>(i), std::u16string(name.begin(), name.end()));
    }
  }
  void TearDown() override { ClearTexts(); }

  std::string TextOf(uint32_t code, std::u16string_view auxiliaryText = {}, uint32_t macroId = 0) {
    keyMap_[7] = code;
    std::memset(auxiliary_.get(), 0, sizeof(AuxiliaryRecords));
    if (!auxiliaryText.empty()) WriteTextField((*auxiliary_)[7].text, auxiliaryText);
    if (macroId) SetAuxiliaryMacroId((*auxiliary_)[7], macroId);
    return Narrow(GetActionText(7, keyMap_, *auxiliary_, [](uint32_t id) {
      return id == 0x00A1B2C3 ? std::u16string(u"Combo") : std::u16string();
    }));
  }

  KeyMap keyMap_{};
  std::unique_ptr<AuxiliaryRecords> auxiliary_ = std::make_unique<AuxiliaryRecords>();
};

TEST_F(ActionText, EveryRule) {
  const struct {
    uint32_t code;
    std::u16string_view auxiliary;
    uint32_t macroId;
    const char* expected;
  } cases[] = {
      // Type 0 without modifiers: mouse buttons, keys
      {0x00F00000, {}, 0, "str_mouse_left"},
      {0x01F00000, {}, 0, "str_mouse_dbclick"},
      {0x00F10000, {}, 0, "str_mouse_right"},
      {0x00F20000, {}, 0, "str_mouse_middle"},
      {0x00F30000, {}, 0, "str_mouse_next"},
      {0x00F40000, {}, 0, "str_mouse_pre"},
      {0x00F50000, {}, 0, ""},
      {0x00FA0000, {}, 0, ""},
      {0x00E00000, {}, 0, "LCtrl"},
      {0x00290000, {}, 0, "Esc"},
      {0x00040000, {}, 0, "A"},
      {0x00870000, {}, 0, ""},  // Intl1 has no virtual-key code
      // Type 0 with modifiers: shortcuts, then built texts
      {0x003D0400, {}, 0, "str_close"},
      {0x000F0800, {}, 0, "str_lock"},
      {0x00150800, {}, 0, "str_run"},
      {0x00070800, {}, 0, "Win+D"},
      {0x00100800, {}, 0, "Win+M"},
      {0x00140800, {}, 0, "Win+Q"},
      {0x00570800, {}, 0, "str_screenzoomin"},
      {0x00560800, {}, 0, "str_screenzoomout"},
      {0x001B0100, {}, 0, "str_cut"},
      {0x00060100, {}, 0, "str_copy"},
      {0x00190100, {}, 0, "str_past"},
      {0x00040100, {}, 0, "str_all"},
      {0x00090100, {}, 0, "str_find"},
      {0x00110100, {}, 0, "Ctrl+N"},
      {0x00130100, {}, 0, "Ctrl+P"},
      {0x00160100, {}, 0, "Ctrl+S"},
      {0x001D0100, {}, 0, "Ctrl+Z"},
      {0x00040300, {}, 0, "Shift + Ctrl + A"},
      {0x00290F00, {}, 0, "Shift + Ctrl + Alt + Win + Esc"},
      {0x00040400, {}, 0, "Alt + A"},
      {0x00041000, {}, 0, "A"},  // no named modifier bit
      // Type 3: program functions
      {0xC1050003, {}, 0, "str_cutpic1"},
      {0xC2050003, {}, 0, "str_cutpic2"},
      {0xC3050003, {}, 0, "str_cutpic3"},
      {0xC4050003, u"C:\\Sounds\\ding.wav", 0, "ding.wav"},
      {0xC4050003, u"ding.wav", 0, ""},
      {0xC5050003, u"C:\\a\\b.txt", 0, "b.txt"},
      {0xC7050003, u"C:\\", 0, ""},
      {0xC7050003, {}, 0, ""},
      {0xC6050003, u"C:\\x", 0, "str_advanced_dir"},
      {0xC8050003, u"http://x", 0, "str_advanced_web"},
      {0xC9050003, {}, 0, ""},
      {0xC0050003, {}, 0, ""},
      // Type 4: consumer usages
      {0x00B50004, {}, 0, "str_next"},
      {0x00B60004, {}, 0, "str_pre"},
      {0x00B70004, {}, 0, "str_stop"},
      {0x00CD0004, {}, 0, "str_play"},
      {0x00E20004, {}, 0, "str_mute"},
      {0x00E90004, {}, 0, "str_volup"},
      {0x00EA0004, {}, 0, "str_voldown"},
      {0x01830004, {}, 0, "str_players"},
      {0x018A0004, {}, 0, "str_mail"},
      {0x01920004, {}, 0, "str_cal"},
      {0x01940004, {}, 0, "str_explorer"},
      {0x02210004, {}, 0, "str_search"},
      {0x02230004, {}, 0, "str_home"},
      {0x02240004, {}, 0, "str_back"},
      {0x02250004, {}, 0, "str_forword"},
      {0x02270004, {}, 0, "str_refresh"},
      {0x022A0004, {}, 0, ""},
      // Type 8: G functions and macros
      {0x40150008, {}, 0x00A1B2C3, "G1"},
      {0x40170008, {}, 0x00A1B2C3, "G3"},
      {0x40190008, {}, 0, "G5"},
      {0xFF030008, {}, 0x00A1B2C3, "Combo"},
      {0x00000008, {}, 0x00A1B2C3, "Combo"},
      {0x00000008, {}, 0x00000042, ""},
      // Type 15 and others
      {0x0000000F, {}, 0, "str_disable"},
      {0x00010002, {}, 0, ""},
      {0x0003000E, {}, 0, ""},
      {0x00030007, {}, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextOf(c.code, c.auxiliary, c.macroId), c.expected) << std::hex << c.code;
  }
}

TEST_F(ActionText, PositionsOutsideTheMapAndUnterminatedTexts) {
  keyMap_.fill(0x0000000F);
  EXPECT_EQ(Narrow(GetActionText(160, keyMap_, *auxiliary_, {})), "");
  EXPECT_EQ(Narrow(GetActionText(-1, keyMap_, *auxiliary_, {})), "");
  EXPECT_EQ(Narrow(GetActionText(159, keyMap_, *auxiliary_, {})), "str_disable");

  // A text field without a terminator is cut at the field's end, never read past it.
  keyMap_[159] = 0xC49F0003;
  (*auxiliary_)[159].text.fill(u'x');
  (*auxiliary_)[159].text[10] = u'\\';
  EXPECT_EQ(GetActionText(159, keyMap_, *auxiliary_, {}).size(), 260u - 11u);
}

TEST(ActionTextBeforeAnyLanguage, NamedTextsAreEmpty) {
  ClearTexts();
  KeyMap map{};
  map[0] = 0x00060100;
  auto auxiliary = std::make_unique<AuxiliaryRecords>();
  EXPECT_EQ(GetActionText(0, map, *auxiliary, {}), u"");
}

}  // namespace
