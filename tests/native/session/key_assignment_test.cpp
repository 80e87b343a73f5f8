#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "session/key_assignment.h"

namespace {

constexpr int kKeyA = 50;
constexpr int kKeyB = 58;
constexpr uint32_t kMacroCode = 0xFF030008;

std::u16string MacroText(uint32_t id) {
  std::u16string text(2, u'\0');
  std::memcpy(text.data(), &id, sizeof id);
  return text;
}

class Assignment : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<ProfileBuffers>();
    profile_->keyMap = BuildFactoryKeyMap();
    profile_->settings = DefaultSettingsRecord();
  }
  void StoreMacro(uint32_t id) {
    const std::vector<EventItem> events{MakeEventItem(kItemPress, 0x41), MakeEventItem(kItemRelease, 0x41)};
    auto record = *BuildMacroRecord(events, u"M", id, u"1");
    ASSERT_TRUE(store_.Save(record));
  }
  AssignOutcome Assign(int position, uint32_t code, std::u16string_view text) {
    return AssignKeyFunction(*profile_, position, code, text, store_);
  }
  const MacroUseEntry* Entry(uint32_t id) const {
    for (const auto& entry : profile_->macroUse)
      if (entry.macroId == id) return &entry;
    return nullptr;
  }

  MemoryRegistry registry_;
  MacroStore store_{registry_};
  std::unique_ptr<ProfileBuffers> profile_;
};

TEST_F(Assignment, PlainCodesAndTexts) {
  struct Case {
    uint32_t code;
    std::u16string text;
  } cases[] = {
      {0x00060100, u""},                                                // Ctrl+C
      {ProgramFunctionCode(kOpenFile, kKeyA), u"C:\\My Files\\a.txt"},  // text kept
      {kGFunctionCodes[2], u"G3 text"},                                 // a G function is not a macro
      {0x0000000F, u""},                                                // disabled
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assign(kKeyA, c.code, c.text), AssignOutcome::Assigned);
    EXPECT_EQ(profile_->keyMap[kKeyA], c.code);
    EXPECT_EQ(ReadTextField(profile_->auxiliary[kKeyA].text), c.text);
  }
  const std::u16string longText(400, u'x');
  Assign(kKeyA, ProgramFunctionCode(kOpenWebAddress, kKeyA), longText);
  EXPECT_EQ(ReadTextField(profile_->auxiliary[kKeyA].text).size(), 259u);
  for (const auto& entry : profile_->macroUse) EXPECT_EQ(entry.macroId, 0u);
}

TEST_F(Assignment, SameMacroOnTwoKeysThenOneReassigned) {
  StoreMacro(0x111);
  ASSERT_EQ(Assign(kKeyA, kMacroCode, MacroText(0x111)), AssignOutcome::Assigned);
  ASSERT_EQ(Assign(kKeyB, kMacroCode, MacroText(0x111)), AssignOutcome::Assigned);
  ASSERT_NE(Entry(0x111), nullptr);
  EXPECT_EQ(Entry(0x111)->keyCount, 2);
  EXPECT_EQ(AuxiliaryMacroId(profile_->auxiliary[kKeyB]), 0x111u);
  EXPECT_EQ(profile_->keyMap[kKeyB], kMacroCode);

  ASSERT_EQ(Assign(kKeyA, 0x00040000, u""), AssignOutcome::Assigned);
  EXPECT_EQ(Entry(0x111)->keyCount, 1);
  ASSERT_EQ(Assign(kKeyB, 0x00040000, u""), AssignOutcome::Assigned);
  EXPECT_EQ(Entry(0x111), nullptr);  // freed
}

TEST_F(Assignment, RefusedAssignmentsLeaveTheOldMacroCounted) {
  // 30 macros fill the table; the key A carries the first.
  for (uint32_t id = 1; id <= 31; ++id) StoreMacro(id);
  for (uint32_t id = 1; id <= 30; ++id)
    ASSERT_EQ(Assign(static_cast<int>(id) + 60, kMacroCode, MacroText(id)), AssignOutcome::Assigned);
  ASSERT_EQ(Assign(kKeyA, kMacroCode, MacroText(1)), AssignOutcome::Assigned);
  const MacroUseTable before = profile_->macroUse;
  const KeyMap mapBefore = profile_->keyMap;

  struct Case {
    uint32_t macro;
    AssignOutcome outcome;
  } cases[] = {{31, AssignOutcome::MacroLimit}, {0x999, AssignOutcome::MacroMissing}};
  for (const Case& c : cases) {
    // On a key of its own the 31st macro is refused.
    EXPECT_EQ(Assign(kKeyB, kMacroCode, MacroText(c.macro)), c.outcome);
    // On the key A it would be refused too: the key keeps macro 1 and macro 1 keeps its entry.
    EXPECT_EQ(Assign(kKeyA, kMacroCode, MacroText(c.macro)), c.outcome);
    EXPECT_EQ(std::memcmp(&before, &profile_->macroUse, sizeof before), 0);
    EXPECT_EQ(profile_->keyMap, mapBefore);
  }
  // Moving the key A from macro 1 (on two keys) to macro 31 is refused; a key whose macro
  // holds the only key of its entry frees that entry for the new one.
  ASSERT_EQ(Assign(62, kMacroCode, MacroText(31)), AssignOutcome::Assigned);
  EXPECT_EQ(Entry(2), nullptr);
  EXPECT_EQ(Entry(31)->keyCount, 1);
}

}  // namespace
