#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/file_io.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "model/profile_store.h"
#include "session/app_state.h"
#include "session/profile_sequence.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeyA = 50;
constexpr int kKeyB = 58;
constexpr uint32_t kMacroCode = 0xFF030008;
constexpr uint32_t kCtrlC = 0x00060100;
constexpr uint32_t kMacroM = 0x4D4D;
constexpr uint32_t kMacroN = 0x4E4E;

std::u16string MacroText(uint32_t id) {
  std::u16string text(2, u'\0');
  std::memcpy(text.data(), &id, sizeof id);
  return text;
}

// A running program's data over an in-memory registry and profile files in the build tree.
class Sequence : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::current_path() /
              ("session_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    state_ = std::make_unique<AppState>();
    state_->factoryKeyMap = BuildFactoryKeyMap();
    profiles_ = std::make_unique<ProfileStore>(registry_, folder_, state_->factoryKeyMap);
    state_->profileStore = profiles_.get();
    state_->macroStore = &macros_;
    LoadStartupData(*state_, *profiles_);
    sequence_ = std::make_unique<ProfileSequence>(*state_);
    sequence_->Start(0);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void StoreMacro(uint32_t id) {
    const std::vector<EventItem> events{MakeEventItem(kItemPress, 0x41), MakeEventItem(kItemRelease, 0x41)};
    auto record = *BuildMacroRecord(events, u"M", id, u"1");
    ASSERT_TRUE(macros_.Save(record));
  }
  int UseCount(uint32_t id) {
    const auto record = macros_.Read(id);
    return record ? (*record)[kMacroUseCountOffset] : -1;
  }
  ProfileBuffers& Screen() { return state_->profile; }
  std::unique_ptr<ProfileBuffers> Stored(int profile) {
    auto buffers = std::make_unique<ProfileBuffers>();
    profiles_->LoadProfile(profile, *buffers);
    return buffers;
  }
  std::unique_ptr<ProfileBuffers> FileOf(int profile) {
    auto file = ReadFileBytes(profiles_->ProfileFile(profile), kProfileFileSize);
    file.data.resize(kProfileFileSize);
    auto buffers = std::make_unique<ProfileBuffers>();
    std::memcpy(&buffers->keyMap, file.data.data() + kProfileFileKeyMapOffset, sizeof buffers->keyMap);
    std::memcpy(&buffers->auxiliary, file.data.data() + kProfileFileAuxiliaryOffset, sizeof buffers->auxiliary);
    std::memcpy(&buffers->macroUse, file.data.data() + kProfileFileMacroUseOffset, sizeof buffers->macroUse);
    std::memcpy(&buffers->settings, file.data.data() + kProfileFileSettingsOffset, sizeof buffers->settings);
    return buffers;
  }
  static int Entries(const MacroUseTable& table, uint32_t id) {
    for (const auto& entry : table)
      if (entry.macroId == id) return entry.keyCount;
    return 0;
  }
  int StoredIndex() {
    int index = -1;
    profiles_->ReadCurrentProfile(index);
    return index;
  }
  // Answers a transfer; the worker's own rewriting of the buffers is not needed here.
  TransferBooking Answer(const std::optional<TransferOrder>& order, bool written) {
    EXPECT_TRUE(order.has_value());
    return order ? sequence_->Finish(order->id, written) : TransferBooking::Stale;
  }
  // A profile written into the keyboard and stored.
  void ApplyNow() { ASSERT_EQ(Answer(sequence_->Apply(), true), TransferBooking::Stored); }
  void MarkProfile(int profile, uint32_t red) {
    ASSERT_FALSE(sequence_->SelectProfile(profile).has_value());
    Screen().settings.red = red;
    ApplyNow();
  }

  fs::path folder_;
  MemoryRegistry registry_;
  MacroStore macros_{registry_};
  std::unique_ptr<AppState> state_;
  std::unique_ptr<ProfileStore> profiles_;
  std::unique_ptr<ProfileSequence> sequence_;
};

// Key A carried a macro and was applied; the user gave it Ctrl+C (and changed the rest) and
// the keyboard refused. The screen is back on the macro, and a later good apply keeps it.
TEST_F(Sequence, RefusedApplyPutsBackEverythingTheEditsChanged) {
  StoreMacro(kMacroM);
  ASSERT_EQ(sequence_->Assign(kKeyA, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);
  ApplyNow();
  ASSERT_EQ(UseCount(kMacroM), 1);
  const auto applied = std::make_unique<ProfileBuffers>(Screen());

  ASSERT_EQ(sequence_->Assign(kKeyA, kCtrlC, u""), AssignOutcome::Assigned);
  EXPECT_EQ(UseCount(kMacroM), 0);  // the edit on screen counts until it is dropped
  Screen().settings.red = 3;
  WriteTextField(Screen().settings.profileText, u"typed");
  state_->programLinks[0].linkOn = 1;
  WriteTextField(state_->programLinks[0].program, u"C:\\game.exe");
  // The link was changed on screen and never stored: the stored one comes back.
  ASSERT_EQ(Answer(sequence_->Apply(), false), TransferBooking::Refused);

  EXPECT_EQ(std::memcmp(&Screen(), applied.get(), sizeof(ProfileBuffers)), 0);
  EXPECT_EQ(state_->programLinks[0].linkOn, 0u);
  EXPECT_EQ(UseCount(kMacroM), 1);
  EXPECT_EQ(sequence_->StoredProfile(), 0);

  ApplyNow();
  const auto stored = Stored(0);
  EXPECT_EQ(stored->keyMap[kKeyA], kMacroCode);
  EXPECT_EQ(AuxiliaryMacroId(stored->auxiliary[kKeyA]), kMacroM);
  EXPECT_EQ(Entries(stored->macroUse, kMacroM), 1);
  EXPECT_EQ(UseCount(kMacroM), 1);
}

// Every request that meets a transfer waits for its answer, then runs in order; the answer
// is booked to the profile the transfer carried.
TEST_F(Sequence, RequestsDuringATransferWaitAndTheAnswerIsBookedToItsProfile) {
  MarkProfile(2, 22);
  MarkProfile(3, 33);
  MarkProfile(0, 100);
  auto imported = std::make_unique<ImportedConfiguration>();
  imported->keyMap = state_->factoryKeyMap;
  imported->keyMap[kKeyB] = kCtrlC;
  imported->settings = DefaultSettingsRecord();
  imported->settings.red = 77;

  struct Case {
    const char* name;
    std::function<void()> request;
    std::function<void()> afterAnswer;  // what the waiting request did once it ran
  } cases[] = {
      {"profile click", [&] { EXPECT_FALSE(sequence_->SelectProfile(2).has_value()); },
       [&] {
         EXPECT_EQ(state_->currentProfile, 2);
         EXPECT_EQ(Screen().settings.red, 22u);
       }},
      {"program link", [&] { EXPECT_FALSE(sequence_->SwitchForLink(3).has_value()); },
       [&] {
         EXPECT_EQ(state_->currentProfile, 3);
         ASSERT_TRUE(sequence_->Busy());  // its own transfer, without progress
         ASSERT_EQ(sequence_->Finish(*sequence_->RunningTransfer(), true), TransferBooking::Stored);
         EXPECT_EQ(StoredIndex(), 3);
       }},
      {"restore", [&] { EXPECT_FALSE(sequence_->Restore().has_value()); },
       [&] {
         ASSERT_TRUE(sequence_->Busy());
         EXPECT_EQ(Screen().settings.red, kDefaultRed);
         ASSERT_EQ(sequence_->Finish(*sequence_->RunningTransfer(), true), TransferBooking::Stored);
         EXPECT_EQ(Stored(0)->settings.red, kDefaultRed);
       }},
      {"import", [&] { EXPECT_FALSE(sequence_->Import(std::make_unique<ImportedConfiguration>(*imported))); },
       [&] {
         EXPECT_EQ(Screen().keyMap[kKeyB], kCtrlC);
         EXPECT_EQ(Stored(0)->keyMap[kKeyB], state_->factoryKeyMap[kKeyB]);  // not before its apply
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(sequence_->SelectProfile(0).has_value());
    Screen().settings.red = 100;
    Screen().keyMap[kKeyA] = 0x00050000;
    auto order = sequence_->Apply();
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->profile, 0);
    c.request();
    // The transfer's own copy and the screen stay on profile 0 while it runs.
    EXPECT_EQ(state_->currentProfile, 0);
    EXPECT_EQ(Screen().settings.red, 100u);
    EXPECT_EQ(order->buffers->settings.red, 100u);
    EXPECT_EQ(sequence_->Waiting(), 1u);

    ASSERT_EQ(sequence_->Finish(order->id, true), TransferBooking::Stored);
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(Stored(0)->keyMap[kKeyA], 0x00050000u);
    EXPECT_EQ(FileOf(0)->settings.red, 100u);
    const auto next = sequence_->Resume();
    EXPECT_EQ(next.has_value(), sequence_->Busy());
    c.afterAnswer();
    EXPECT_EQ(sequence_->Waiting(), 0u);
  }
}

TEST_F(Sequence, AnswersThatAreNotTheRunningTransferAreIgnored) {
  auto order = sequence_->Apply();
  ASSERT_TRUE(order.has_value());
  EXPECT_FALSE(sequence_->Apply().has_value());  // a second apply waits
  EXPECT_EQ(sequence_->Finish(order->id + 7, true), TransferBooking::Stale);
  EXPECT_EQ(sequence_->Finish(0x12345678, false), TransferBooking::Stale);
  EXPECT_EQ(sequence_->Finish(order->id, true), TransferBooking::Stored);
  EXPECT_EQ(sequence_->Finish(order->id, false), TransferBooking::Stale);  // answered once
  auto second = sequence_->Resume();
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->id, order->id);
}

// A modal window holds profile changes back until it closes; a refused automatic switch
// leaves the linked profile on screen and is not tried again by the sequence itself.
TEST_F(Sequence, ModalWindowHoldsALinkSwitchUntilItCloses) {
  MarkProfile(1, 11);
  MarkProfile(0, 1);
  Screen().settings.red = 50;  // a key edit made in a dialog stays on its profile
  sequence_->SetModalOpen(true);
  EXPECT_FALSE(sequence_->SwitchForLink(1).has_value());
  EXPECT_FALSE(sequence_->SwitchForLink(1).has_value());  // only the latest switch waits
  EXPECT_EQ(sequence_->Waiting(), 1u);
  EXPECT_EQ(state_->currentProfile, 0);
  EXPECT_EQ(Screen().settings.red, 50u);
  EXPECT_FALSE(sequence_->Resume().has_value());

  sequence_->SetModalOpen(false);
  auto order = sequence_->Resume();
  ASSERT_TRUE(order.has_value());
  EXPECT_FALSE(order->showProgress);
  EXPECT_EQ(order->profile, 1);
  EXPECT_EQ(order->buffers->settings.red, 11u);
  EXPECT_EQ(sequence_->Finish(order->id, false), TransferBooking::Refused);
  EXPECT_EQ(state_->currentProfile, 1);
  EXPECT_EQ(StoredIndex(), 0);
  EXPECT_EQ(sequence_->StoredProfile(), 0);
  EXPECT_EQ(sequence_->Waiting(), 0u);
}

// Program functions run from what the keyboard holds, not from unapplied edits.
TEST_F(Sequence, KeyboardHoldsTheLastWrittenProfile) {
  ASSERT_EQ(sequence_->Assign(kKeyA, ProgramFunctionCode(kOpenFile, kKeyA), u"C:\\applied.txt"),
            AssignOutcome::Assigned);
  ApplyNow();
  ASSERT_EQ(sequence_->Assign(kKeyA, ProgramFunctionCode(kOpenFile, kKeyA), u"C:\\edited.txt"),
            AssignOutcome::Assigned);
  EXPECT_EQ(ReadTextField(sequence_->Keyboard().auxiliary[kKeyA].text), u"C:\\applied.txt");
  EXPECT_FALSE(sequence_->SelectProfile(4).has_value());
  EXPECT_EQ(ReadTextField(sequence_->Keyboard().auxiliary[kKeyA].text), u"C:\\applied.txt");
}

// Use counts are the number of keys carrying a macro over the five stored profiles and the
// edits on screen, whatever path changed a table.
TEST_F(Sequence, UseCountsFollowTheProfiles) {
  StoreMacro(kMacroM);
  StoreMacro(kMacroN);
  ASSERT_EQ(sequence_->Assign(kKeyA, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);
  ASSERT_EQ(sequence_->Assign(kKeyB, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);
  ApplyNow();
  ASSERT_FALSE(sequence_->SelectProfile(1).has_value());
  ASSERT_EQ(sequence_->Assign(kKeyA, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);
  ApplyNow();
  EXPECT_EQ(UseCount(kMacroM), 3);

  // An edit dropped by a profile switch leaves the count as it was.
  ASSERT_EQ(sequence_->Assign(kKeyB, kMacroCode, MacroText(kMacroN)), AssignOutcome::Assigned);
  EXPECT_EQ(UseCount(kMacroN), 1);
  ASSERT_FALSE(sequence_->SelectProfile(0).has_value());
  EXPECT_EQ(UseCount(kMacroN), 0);
  EXPECT_EQ(UseCount(kMacroM), 3);

  // An import that brings no macro uses: the counts follow, and a later reassignment never
  // wraps a count below zero.
  auto imported = std::make_unique<ImportedConfiguration>();
  imported->keyMap = state_->factoryKeyMap;
  imported->settings = DefaultSettingsRecord();
  EXPECT_TRUE(sequence_->Import(std::move(imported)));
  EXPECT_EQ(UseCount(kMacroM), 1);
  ASSERT_EQ(sequence_->Assign(kKeyA, kCtrlC, u""), AssignOutcome::Assigned);
  EXPECT_EQ(UseCount(kMacroM), 1);

  // A refused restore puts the counts back with the table.
  ASSERT_FALSE(sequence_->SelectProfile(1).has_value());
  ASSERT_EQ(Answer(sequence_->Restore(), false), TransferBooking::Refused);
  EXPECT_EQ(UseCount(kMacroM), 3);
  ASSERT_EQ(Answer(sequence_->Restore(), true), TransferBooking::Stored);
  EXPECT_EQ(UseCount(kMacroM), 2);
  EXPECT_EQ(Entries(Stored(1)->macroUse, kMacroM), 0);
}

// A deleted macro leaves no entry in any profile, stored or on screen; thirty dead entries
// would otherwise refuse every new macro.
TEST_F(Sequence, DeletedMacroLeavesEveryProfile) {
  StoreMacro(kMacroM);
  StoreMacro(kMacroN);
  ASSERT_EQ(sequence_->Assign(kKeyA, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);
  ApplyNow();
  ASSERT_FALSE(sequence_->SelectProfile(2).has_value());
  ASSERT_EQ(sequence_->Assign(kKeyB, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);
  ApplyNow();
  ASSERT_EQ(sequence_->Assign(kKeyA, kMacroCode, MacroText(kMacroM)), AssignOutcome::Assigned);  // unapplied

  // The store refuses: nothing changes and the caller learns it.
  registry_.SetFailWrites(true);
  EXPECT_FALSE(sequence_->DeleteMacro(kMacroM));
  registry_.SetFailWrites(false);
  EXPECT_TRUE(macros_.Exists(kMacroM));
  EXPECT_EQ(Entries(Screen().macroUse, kMacroM), 2);

  ASSERT_TRUE(sequence_->DeleteMacro(kMacroM));
  EXPECT_FALSE(macros_.Exists(kMacroM));
  EXPECT_EQ(Entries(Screen().macroUse, kMacroM), 0);
  for (int p = 0; p < kProfileCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Entries(Stored(p)->macroUse, kMacroM), 0);
    EXPECT_EQ(Entries(FileOf(p)->macroUse, kMacroM), 0);
  }
  ASSERT_FALSE(sequence_->SelectProfile(0).has_value());
  EXPECT_EQ(Entries(Screen().macroUse, kMacroM), 0);
  // A refused apply of the screen goes back to a stored profile without the entry too.
  ASSERT_EQ(sequence_->Assign(kKeyB, kMacroCode, MacroText(kMacroN)), AssignOutcome::Assigned);
  ASSERT_EQ(Answer(sequence_->Apply(), false), TransferBooking::Refused);
  EXPECT_EQ(Entries(Screen().macroUse, kMacroM), 0);
  EXPECT_EQ(UseCount(kMacroN), 0);
}

}  // namespace
