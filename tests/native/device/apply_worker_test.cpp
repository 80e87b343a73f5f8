#include <gtest/gtest.h>

#include <cstring>

#include "apply_fixture.h"
#include "device/macro_encoding.h"
#include "fake_channel.h"

namespace {

class ApplyWorkerTest : public ::testing::Test {
 protected:
  bool Run() { return RunApply(setup_.Job(channel_, clock_, notifier_)); }

  std::vector<Command> SentCommands() const {
    std::vector<Command> commands;
    for (const auto& sent : channel_.sent) {
      if (sent.frame.request != kRequestCommand) continue;
      Command command;
      std::memcpy(command.data(), sent.frame.payload, 8);
      commands.push_back(command);
    }
    return commands;
  }
  std::vector<Command> MacroCommands() const {
    std::vector<Command> macros;
    for (const auto& c : SentCommands())
      if (c[0] == 0x13) macros.push_back(c);
    return macros;
  }

  ApplySetup setup_;
  FakeClock clock_;
  FakeChannel channel_{clock_};
  RecordingNotifier notifier_;
};

TEST_F(ApplyWorkerTest, NoMacrosProgressFramesAndResult) {
  setup_.profile->settings.red = 199;
  setup_.profile->settings.green = 47;
  setup_.profile->settings.blue = 229;
  setup_.profile->settings.lightingMode = 2;
  EXPECT_TRUE(Run());

  std::vector<int> expected{0};
  for (int i = 0; i < 144; ++i) expected.push_back(70 * i / 144);
  for (int p : {70, 80, 90, 100}) expected.push_back(p);
  EXPECT_EQ(notifier_.progress, expected);
  EXPECT_EQ(notifier_.results, std::vector<bool>{true});
  EXPECT_EQ(notifier_.closes, 1);

  ASSERT_EQ(channel_.sent.size(), 25u);
  const auto commands = SentCommands();
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0], KeyMapCommand());
  EXPECT_EQ(commands[1], ColourCommand(true, 199, 47, 229));
  EXPECT_EQ(commands[2], ColourCommand(false, 199, 47, 229));
  EXPECT_EQ(commands[3], EffectCommand(true, 2, 4, 1));
  EXPECT_EQ(commands[4], EffectCommand(false, 2, 4, 1));
  EXPECT_EQ(std::memcmp(channel_.sent[1].frame.payload, setup_.factory.data(), 32), 0);

  // The protocol's waits: 20, then 10 before the key map, 10 + 20 per block, then 20 ms
  // before each colour and effect command, 300 ms after success.
  std::vector<int> waits{20, 10, 10};
  for (int i = 0; i < 20; ++i) waits.push_back(20);
  for (int w : {20, 20, 20, 20, 300}) waits.push_back(w);
  EXPECT_EQ(clock_.waits, waits);
  const int64_t first = channel_.sent.front().time, last = channel_.sent.back().time;
  EXPECT_EQ(last - first, 490);
}

// The least time the protocol asks between a frame and the one before it: 20 ms before
// every data block and 10 ms between a command and its data, 10 ms before the key map and
// 20 ms before each colour and effect command; a macro upload follows the one before at once.
int RequiredGapMs(const RequestFrame& previous, const RequestFrame& frame) {
  if (frame.request == kRequestDataBlock) return previous.request == kRequestCommand ? 10 + 20 : 20;
  switch (frame.payload[0]) {
    case 0x13: return 0;
    case 0x12: return 10;
    default: return 20;
  }
}

// Each wait counts from the moment the previous frame left, so the driver's round trip is
// part of the wait, not added to it; waits with no frame between them end on deadlines,
// so a timer that wakes late is late once per frame, not once per wait.
TEST_F(ApplyWorkerTest, EachWaitCountsFromWhenThePreviousFramesWriteReturned) {
  setup_.StoreMacro(0xAB);
  setup_.AssignMacro(50, 0xAB);
  const struct {
    int roundTripMs, lateMs;
  } cases[] = {{0, 0}, {3, 0}, {25, 0}, {0, 2}, {3, 2}};
  for (const auto& c : cases) {
    FakeClock clock;
    clock.lateMs = c.lateMs;
    FakeChannel channel(clock);
    channel.roundTripMs = c.roundTripMs;
    ASSERT_TRUE(RunApply(setup_.Job(channel, clock, notifier_)));
    ASSERT_EQ(channel.sent.size(), 42u);
    EXPECT_GE(channel.sent[0].time, 20) << c.roundTripMs;  // the worker's own wait before it starts
    for (std::size_t i = 1; i < channel.sent.size(); ++i) {
      const int required = RequiredGapMs(channel.sent[i - 1].frame, channel.sent[i].frame);
      // The wait starts once the previous write has returned and ends lateMs after its
      // deadline: a slow write never shortens it.
      const int expected = c.roundTripMs + required + c.lateMs;
      EXPECT_EQ(channel.sent[i].time - channel.sent[i - 1].time, expected)
          << "frame " << i << ", round trip " << c.roundTripMs << ", late " << c.lateMs;
    }
    EXPECT_GE(clock.now - channel.sent.back().time, 300 + c.roundTripMs);  // before the result
  }
}

TEST_F(ApplyWorkerTest, SharedMacroIsUploadedOnceAndBothKeysPointAtItsSlot) {
  setup_.StoreMacro(0xAB);
  setup_.AssignMacro(50, 0xAB);                 // A
  setup_.AssignMacro(58, 0xAB, 0xFF050008);     // S, still pointing at an old slot
  EXPECT_TRUE(Run());
  EXPECT_EQ(MacroCommands(), std::vector<Command>{MacroCommand(0)});
  EXPECT_EQ(setup_.profile->keyMap[50], 0xFF010008u);
  EXPECT_EQ(setup_.profile->keyMap[58], 0xFF010008u);
  EXPECT_EQ(setup_.slots[0].macroId, 0xABu);
  EXPECT_EQ(setup_.slots[0].slot, 0);
  EXPECT_EQ(setup_.slots[1].macroId, 0u);
  EXPECT_EQ(setup_.slots[1].slot, kNoSlot);
  EXPECT_EQ(AuxiliaryMacroId(setup_.profile->auxiliary[58]), 0xABu);  // the id stays for the next apply
  // The key map sent carries the rewritten codes.
  KeyMap sent;
  for (int i = 0; i < 20; ++i) std::memcpy(reinterpret_cast<uint8_t*>(sent.data()) + 32 * i, channel_.sent[18 + i].frame.payload, 32);
  EXPECT_EQ(sent, setup_.profile->keyMap);
}

TEST_F(ApplyWorkerTest, ThirtyFirstMacroFallsBackToFactoryCode) {
  for (int i = 0; i < 31; ++i) {
    setup_.StoreMacro(0x100 + i);
    setup_.AssignMacro(kPictureKeys[i].position, 0x100 + i);
  }
  EXPECT_TRUE(Run());
  ASSERT_EQ(MacroCommands().size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(MacroCommands()[i], MacroCommand(static_cast<uint8_t>(i)));
    EXPECT_EQ(setup_.profile->keyMap[kPictureKeys[i].position], MacroSlotCode(i));
  }
  const int last = kPictureKeys[30].position;
  EXPECT_EQ(setup_.profile->keyMap[last], setup_.factory[last]);
}

TEST_F(ApplyWorkerTest, DeletedOrDamagedMacroFallsBack) {
  setup_.AssignMacro(50, 0xDEAD);  // never stored
  setup_.StoreMacro(0xBAD);
  auto damaged = *setup_.store.Read(0xBAD);
  damaged[7] = 0;  // tag broken
  setup_.registry.WriteBinary(MacroStore::MacroKey(0xBAD), u"", damaged);
  setup_.AssignMacro(58, 0xBAD);
  EXPECT_TRUE(Run());
  EXPECT_TRUE(MacroCommands().empty());
  EXPECT_EQ(setup_.profile->keyMap[50], setup_.factory[50]);
  EXPECT_EQ(setup_.profile->keyMap[58], setup_.factory[58]);
}

TEST_F(ApplyWorkerTest, GKeysKeepTheirFunctionsAndCarryMacros) {
  setup_.StoreMacro(0x77);
  setup_.AssignMacro(139, 0x77);  // G2 carries a macro; G1, G3 to G5 keep their functions
  SetAuxiliaryMacroId(setup_.profile->auxiliary[19], 0x77);  // ignored: G1 is a G function
  EXPECT_TRUE(Run());
  EXPECT_EQ(MacroCommands(), std::vector<Command>{MacroCommand(0)});
  EXPECT_EQ(setup_.profile->keyMap[139], 0xFF010008u);
  for (int position : {19, 3, 21, 5}) EXPECT_EQ(setup_.profile->keyMap[position], setup_.factory[position]);
}

TEST_F(ApplyWorkerTest, PressOnlyMacroIsCutToItsFirstEvent) {
  setup_.StoreMacro(0x99, 0x41, true);
  setup_.AssignMacro(50, 0x99);
  EXPECT_TRUE(Run());
  ASSERT_GE(channel_.sent.size(), 17u);
  const uint8_t* encoded = channel_.sent[1].frame.payload;
  EXPECT_EQ(encoded[0], 0xFF);
  EXPECT_EQ(encoded[1], 0xFE);
  EXPECT_EQ(encoded[2], 0x00);
  EXPECT_EQ(encoded[3], 0x04);
  EXPECT_EQ(encoded[4], 0x00);  // the second press is not sent
  EXPECT_EQ(encoded[5], 0x00);
  // The stored record is not changed.
  EXPECT_EQ(MacroRecordView(*setup_.store.Read(0x99)).StoredCount(), 2u);
}

TEST_F(ApplyWorkerTest, EffectBytesPerLightingMode) {
  const struct {
    uint32_t mode;
    uint8_t f, g, h;
  } cases[] = {{0, 1, 5, 1}, {1, 2, 2, 1}, {2, 2, 4, 1}, {3, 3, 2, 3}, {4, 2, 3, 2}};
  for (const auto& c : cases) {
    channel_.sent.clear();
    setup_.profile->settings.lightingMode = c.mode;
    EXPECT_TRUE(Run());
    const auto commands = SentCommands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[3], EffectCommand(true, c.f, c.g, c.h)) << c.mode;
    EXPECT_EQ(commands[4], EffectCommand(false, c.f, c.g, c.h)) << c.mode;
  }
}

TEST_F(ApplyWorkerTest, OutOfRangeLightingIsSentLimited) {
  const struct {
    uint32_t red, green, blue, mode;
    Command colour, effect;
  } cases[] = {
      {300, 47, 229, 2, ColourCommand(true, 255, 47, 229), EffectCommand(true, 2, 4, 1)},
      {0x1C7, 256, 0xFFFFFFFF, 7, ColourCommand(true, 255, 255, 255), EffectCommand(true, 2, 3, 2)},
      {0, 255, 1, 0xFFFFFFFF, ColourCommand(true, 0, 255, 1), EffectCommand(true, 2, 3, 2)},
  };
  for (const auto& c : cases) {
    channel_.sent.clear();
    setup_.profile->settings.red = c.red;
    setup_.profile->settings.green = c.green;
    setup_.profile->settings.blue = c.blue;
    setup_.profile->settings.lightingMode = c.mode;
    EXPECT_TRUE(Run());
    const auto commands = SentCommands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[1], c.colour) << c.red;
    EXPECT_EQ(commands[3], c.effect) << c.mode;
    // The stored record is the page's to correct; the worker only limits what it sends.
    EXPECT_EQ(setup_.profile->settings.red, c.red);
    EXPECT_EQ(setup_.profile->settings.lightingMode, c.mode);
  }
}

TEST_F(ApplyWorkerTest, ClosedChannelSendsNothingAndFails) {
  setup_.StoreMacro(0xAB);
  setup_.AssignMacro(50, 0xAB);
  channel_.open = false;
  EXPECT_FALSE(Run());
  EXPECT_TRUE(channel_.sent.empty());
  EXPECT_EQ(notifier_.results, std::vector<bool>{false});
  EXPECT_EQ(notifier_.closes, 1);
  EXPECT_EQ(notifier_.progress.back(), 90);
  // The upload counts as placed even though nothing was sent.
  EXPECT_EQ(setup_.profile->keyMap[50], 0xFF010008u);
}

TEST_F(ApplyWorkerTest, OnlyTheLastEffectCommandDecides) {
  // A refused key map, colour and first effect do not make the apply fail.
  channel_.refuse = [](const RequestFrame& frame, std::size_t) {
    return frame.request == kRequestCommand && !(frame.payload[0] == 0x0D && frame.payload[1] == 0);
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(channel_.sent.size(), 5u);  // the refused key-map command sends no blocks

  channel_.sent.clear();
  notifier_.progress.clear();
  notifier_.results.clear();
  channel_.refuse = [](const RequestFrame& frame, std::size_t) {
    return frame.request == kRequestCommand && frame.payload[0] == 0x0D && frame.payload[1] == 0;
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(notifier_.results, std::vector<bool>{false});
  EXPECT_EQ(notifier_.progress.back(), 90);
}

TEST_F(ApplyWorkerTest, EarlyEndsCloseTheProgressWindowWithoutResult) {
  setup_.deviceRemoved = true;
  EXPECT_FALSE(Run());
  EXPECT_TRUE(channel_.sent.empty());
  EXPECT_TRUE(notifier_.progress.empty());
  EXPECT_TRUE(notifier_.results.empty());
  EXPECT_EQ(notifier_.closes, 1);

  ApplyJob noPage = setup_.Job(channel_, clock_, notifier_);
  noPage.profile = nullptr;
  EXPECT_FALSE(RunApply(noPage));
  EXPECT_EQ(notifier_.closes, 2);
}

}  // namespace
