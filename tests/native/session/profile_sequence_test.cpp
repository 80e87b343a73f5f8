#include <gtest/gtest.h>

#include "../../common/app_state_access.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Takes the transfers the sequence starts; the tests answer them.
class FakeRunner final : public TransferRunner {
 public:
  bool Start(const TransferOrder& order) override {
    started.push_back(order);
    return accept;
  }
  std::vector<TransferOrder> started;
  bool accept = true;
};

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
    sequence_ = std::make_unique<ProfileSequence>(*state_, runner_);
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
  ProfileBuffers& Screen() { return AppStateTestAccess::Screen(*state_); }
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
  FakeRunner runner_;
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
  AppStateTestAccess::Links(*state_)[0].linkOn = 1;
  WriteTextField(AppStateTestAccess::Links(*state_)[0].program, u"C:\\game.exe");
  // The link was changed on screen and never stored: the stored one comes back.
  ASSERT_EQ(Answer(sequence_->Apply(), false), TransferBooking::Refused);

  EXPECT_EQ(std::memcmp(&Screen(), applied.get(), sizeof(ProfileBuffers)), 0);
  EXPECT_EQ(AppStateTestAccess::Links(*state_)[0].linkOn, 0u);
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
         EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 2);
         EXPECT_EQ(Screen().settings.red, 22u);
       }},
      {"program link", [&] { EXPECT_FALSE(sequence_->SwitchForLink(3).has_value()); },
       [&] {
         EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 3);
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
      {"import", [&] { EXPECT_FALSE(sequence_->Import(std::make_unique<ImportedConfiguration>(*imported)).has_value()); },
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
    EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 0);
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
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 0);
  EXPECT_EQ(Screen().settings.red, 50u);
  EXPECT_FALSE(sequence_->Resume().has_value());

  sequence_->SetModalOpen(false);
  auto order = sequence_->Resume();
  ASSERT_TRUE(order.has_value());
  EXPECT_FALSE(order->showProgress);
  EXPECT_EQ(order->profile, 1);
  EXPECT_EQ(order->buffers->settings.red, 11u);
  EXPECT_EQ(sequence_->Finish(order->id, false), TransferBooking::Refused);
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 1);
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
  EXPECT_FALSE(sequence_->Import(std::move(imported)).has_value());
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

// Every transfer the sequence decides on reaches the runner, whatever request led to it.
TEST_F(Sequence, EveryTransferIsStartedByTheSequence) {
  auto order = sequence_->Apply();
  ASSERT_TRUE(order.has_value());
  ASSERT_EQ(runner_.started.size(), 1u);
  EXPECT_EQ(runner_.started[0].id, order->id);
  EXPECT_TRUE(runner_.started[0].showProgress);
  EXPECT_FALSE(sequence_->Restore().has_value());  // waits: nothing started yet
  ASSERT_EQ(runner_.started.size(), 1u);
  ASSERT_EQ(sequence_->Finish(order->id, true), TransferBooking::Stored);
  auto restore = sequence_->Resume();
  ASSERT_TRUE(restore.has_value());
  ASSERT_EQ(runner_.started.size(), 2u);
  EXPECT_EQ(runner_.started[1].id, restore->id);
}

// Profile 2 is linked; the keyboard holds profile 1. The user clicks P2 and gives key A
// Ctrl+C without applying (or imports a backup); the linked program comes to the front.
// The screen keeps the edit; the keyboard gets profile 2 as stored.
TEST_F(Sequence, LinkSwitchToTheProfileOnScreenKeepsItsUnappliedEdits) {
  MarkProfile(2, 22);
  MarkProfile(1, 11);
  struct Case {
    const char* name;
    std::function<void()> edit;
    uint32_t keyA;
  } cases[] = {
      {"key edit", [&] { ASSERT_EQ(sequence_->Assign(kKeyA, kCtrlC, u""), AssignOutcome::Assigned); }, kCtrlC},
      {"import",
       [&] {
         auto imported = std::make_unique<ImportedConfiguration>();
         imported->keyMap = state_->factoryKeyMap;
         imported->keyMap[kKeyA] = 0x00050000;
         imported->settings = DefaultSettingsRecord();
         ASSERT_FALSE(sequence_->Import(std::move(imported)).has_value());
       },
       0x00050000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(sequence_->SelectProfile(1).has_value());
    ApplyNow();  // the keyboard holds profile 1
    ASSERT_FALSE(sequence_->SelectProfile(2).has_value());
    c.edit();
    auto order = sequence_->SwitchForLink(2);
    ASSERT_TRUE(order.has_value());
    EXPECT_FALSE(order->showProgress);
    EXPECT_EQ(order->profile, 2);
    EXPECT_EQ(order->buffers->keyMap[kKeyA], state_->factoryKeyMap[kKeyA]);  // the stored copy
    EXPECT_EQ(order->buffers->settings.red, 22u);
    EXPECT_EQ(Screen().keyMap[kKeyA], c.keyA);  // the screen is untouched meanwhile
    ASSERT_EQ(sequence_->Finish(order->id, true), TransferBooking::Stored);
    EXPECT_EQ(Screen().keyMap[kKeyA], c.keyA);
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_EQ(Stored(2)->keyMap[kKeyA], state_->factoryKeyMap[kKeyA]);
    EXPECT_EQ(sequence_->Keyboard().keyMap[kKeyA], state_->factoryKeyMap[kKeyA]);
    // Apply then writes the edit.
    ApplyNow();
    EXPECT_EQ(Stored(2)->keyMap[kKeyA], c.keyA);
    // A refused switch of the stored copy leaves the screen's edits too.
    ASSERT_EQ(sequence_->Assign(kKeyA, kCtrlC, u""), AssignOutcome::Assigned);
    ASSERT_FALSE(sequence_->SelectProfile(1).has_value());
    ApplyNow();
    ASSERT_FALSE(sequence_->SelectProfile(2).has_value());
    c.edit();
    ASSERT_EQ(Answer(sequence_->SwitchForLink(2), false), TransferBooking::Refused);
    EXPECT_EQ(Screen().keyMap[kKeyA], c.keyA);
    EXPECT_EQ(StoredIndex(), 1);
    ASSERT_EQ(sequence_->Assign(kKeyA, state_->factoryKeyMap[kKeyA], u""), AssignOutcome::Assigned);
    ApplyNow();
  }
}

// Profile 2 is linked, profile 0 current. During the Open dialog of an import the linked
// program comes and goes; then the backup is chosen. The waiting switch is started, the
// import follows it, and the page is never left with a transfer nobody started.
TEST_F(Sequence, LinkSwitchDuringTheOpenDialogThenImportLeavesNothingStuck) {
  MarkProfile(2, 22);
  MarkProfile(0, 1);
  sequence_->SetModalOpen(true);  // the Open dialog
  EXPECT_FALSE(sequence_->SwitchForLink(2).has_value());
  sequence_->SetModalOpen(false);
  auto imported = std::make_unique<ImportedConfiguration>();
  imported->keyMap = state_->factoryKeyMap;
  imported->keyMap[kKeyB] = kCtrlC;
  imported->settings = DefaultSettingsRecord();
  const std::size_t before = runner_.started.size();
  auto order = sequence_->Import(std::move(imported));
  ASSERT_TRUE(order.has_value());
  ASSERT_EQ(runner_.started.size(), before + 1);
  EXPECT_EQ(order->profile, 2);
  EXPECT_EQ(sequence_->Waiting(), 1u);  // the import, behind the switch
  ASSERT_EQ(sequence_->Finish(order->id, true), TransferBooking::Stored);
  EXPECT_FALSE(sequence_->Resume().has_value());
  EXPECT_EQ(Screen().keyMap[kKeyB], kCtrlC);
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 2);
  // Apply, profile clicks, restore and import work again.
  ApplyNow();
  EXPECT_EQ(Stored(2)->keyMap[kKeyB], kCtrlC);
  EXPECT_FALSE(sequence_->SelectProfile(0).has_value());
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 0);
}

// The progress window cannot open: the transfer is booked as refused, the user is told
// once, and the sequence goes on.
TEST_F(Sequence, ATransferThatCannotStartIsBookedAsRefused) {
  ASSERT_EQ(sequence_->Assign(kKeyA, kCtrlC, u""), AssignOutcome::Assigned);
  runner_.accept = false;
  EXPECT_FALSE(sequence_->Apply().has_value());
  ASSERT_EQ(runner_.started.size(), 1u);
  EXPECT_FALSE(sequence_->Busy());
  EXPECT_EQ(sequence_->TakeUnstarted(), 1);
  EXPECT_EQ(sequence_->TakeUnstarted(), 0);
  EXPECT_EQ(Screen().keyMap[kKeyA], state_->factoryKeyMap[kKeyA]);  // as a refused apply
  EXPECT_EQ(sequence_->Finish(runner_.started[0].id, true), TransferBooking::Stale);
  runner_.accept = true;
  EXPECT_FALSE(sequence_->SelectProfile(3).has_value());
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 3);
  ApplyNow();
  EXPECT_EQ(StoredIndex(), 3);
}

// A refused apply's box is open; the progress window that closed under it enabled the
// main window again. A link switch and a profile click wait until the box is closed.
TEST_F(Sequence, ABoxCountsAsModalUntilItIsClosed) {
  MarkProfile(1, 11);
  MarkProfile(0, 1);
  auto order = sequence_->Apply();
  ASSERT_TRUE(order.has_value());
  sequence_->SetModalOpen(true);  // its progress window
  ASSERT_EQ(sequence_->Finish(order->id, false), TransferBooking::Refused);
  sequence_->BeginModal();         // "Setting Error"
  sequence_->SetModalOpen(false);  // the progress window closes under the box
  EXPECT_FALSE(sequence_->SwitchForLink(1).has_value());
  EXPECT_FALSE(sequence_->SelectProfile(3).has_value());
  EXPECT_FALSE(sequence_->Resume().has_value());
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 0);
  EXPECT_EQ(sequence_->Waiting(), 2u);
  sequence_->EndModal();
  auto link = sequence_->Resume();
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->profile, 1);
  ASSERT_EQ(sequence_->Finish(link->id, true), TransferBooking::Stored);
  EXPECT_FALSE(sequence_->Resume().has_value());
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 3);
  EXPECT_EQ(StoredIndex(), 1);
}

// A link switch is tried once per change of the program in front.
TEST_F(Sequence, ForegroundChangesTryALinkSwitchOnce) {
  MarkProfile(2, 22);
  MarkProfile(0, 1);
  struct Step {
    const char16_t* program;
    int linked;
    bool starts;
    bool written;
  } steps[] = {
      {u"notepad.exe", -1, false, false},
      {u"game.exe", 2, true, false},   // refused
      {u"game.exe", 2, false, false},  // same program: not tried again
      {u"notepad.exe", -1, false, false},
      {u"game.exe", 2, true, true},  // back in front: tried again
      {u"game.exe", 2, false, false},
  };
  for (const Step& step : steps) {
    auto order = sequence_->ForegroundChanged(step.program, step.linked);
    ASSERT_EQ(order.has_value(), step.starts);
    if (order) sequence_->Finish(order->id, step.written);
  }
  EXPECT_EQ(StoredIndex(), 2);
}

// The program ended while a transfer never finished: what the keyboard holds is unknown.
// The next start writes the stored profile before any program function runs from it.
TEST_F(Sequence, ExitDuringATransferMakesTheNextStartWriteTheStoredProfile) {
  ASSERT_EQ(sequence_->Assign(kKeyA, ProgramFunctionCode(kOpenFile, kKeyA), u"C:\\applied.txt"),
            AssignOutcome::Assigned);
  ApplyNow();
  ASSERT_EQ(sequence_->Assign(kKeyA, kCtrlC, u""), AssignOutcome::Assigned);
  auto order = sequence_->Apply();
  ASSERT_TRUE(order.has_value());
  sequence_->AbandonTransfer(order->id);
  EXPECT_FALSE(sequence_->KeyboardKnown());
  EXPECT_FALSE(sequence_->Busy());
  EXPECT_TRUE(profiles_->ReadKeyboardUnknown());

  // The next run.
  LoadStartupData(*state_, *profiles_);
  FakeRunner runner;
  ProfileSequence next(*state_, runner);
  next.Start(StoredIndex());
  EXPECT_FALSE(next.KeyboardKnown());
  EXPECT_TRUE(runner.started.empty());  // not before the channel is open
  ASSERT_TRUE(next.RestoreKeyboard().has_value());
  ASSERT_EQ(runner.started.size(), 1u);
  EXPECT_FALSE(runner.started[0].showProgress);
  EXPECT_EQ(runner.started[0].buffers->keyMap[kKeyA], ProgramFunctionCode(kOpenFile, kKeyA));
  ASSERT_EQ(next.Finish(runner.started[0].id, true), TransferBooking::Stored);
  EXPECT_TRUE(next.KeyboardKnown());
  EXPECT_FALSE(profiles_->ReadKeyboardUnknown());

  // A start after a clean end writes nothing.
  FakeRunner quiet;
  ProfileSequence clean(*state_, quiet);
  clean.Start(StoredIndex());
  EXPECT_TRUE(clean.KeyboardKnown());
  EXPECT_FALSE(clean.RestoreKeyboard().has_value());
  EXPECT_TRUE(quiet.started.empty());

  // The program ended without any booking at all (killed during a transfer): the mark
  // written before the transfer started stands.
  ASSERT_TRUE(clean.Apply().has_value());
  FakeRunner after;
  ProfileSequence killed(*state_, after);
  killed.Start(StoredIndex());
  EXPECT_FALSE(killed.KeyboardKnown());
  // The stored current profile is written even while another one is on screen.
  EXPECT_FALSE(killed.SelectProfile(3).has_value());
  auto restore = killed.RestoreKeyboard();
  ASSERT_TRUE(restore.has_value());
  EXPECT_EQ(restore->profile, StoredIndex());
  EXPECT_EQ(restore->buffers->keyMap[kKeyA], ProgramFunctionCode(kOpenFile, kKeyA));
  ASSERT_EQ(killed.Finish(restore->id, true), TransferBooking::Stored);
  EXPECT_TRUE(killed.KeyboardKnown());
  EXPECT_EQ(AppStateTestAccess::CurrentProfile(*state_), 3);
}

}  // namespace
