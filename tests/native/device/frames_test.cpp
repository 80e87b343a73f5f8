#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/frames.h"
#include "fake_channel.h"

namespace {

std::vector<uint8_t> Bytes(const RequestFrame& frame) {
  const auto* p = reinterpret_cast<const uint8_t*>(&frame);
  return {p, p + sizeof frame};
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
  uint32_t word;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

// Every frame: request, argument, length, class, payload and magic where they belong,
// every other byte zero.
TEST(RequestFrames, Layout) {
  const Command colour = ColourCommand(true, 199, 47, 229);
  std::array<uint8_t, 32> block;
  for (int i = 0; i < 32; ++i) block[i] = static_cast<uint8_t>(0xA0 + i);
  const struct {
    const char* what;
    RequestFrame frame;
    uint32_t request, argument, length, commandClass, semaphore;
    std::vector<uint8_t> payload;
  } cases[] = {
      {"register", RegisterFrame(0x1234ABCD), 1, 0, 0, 0, 0x1234ABCD, {}},
      {"unregister", UnregisterFrame(), 2, 0, 0, 0, 0, {}},
      {"command", CommandFrame(colour), 8, 0, 8, 0x00020300, 0, {0x0C, 0x01, 199, 47, 229, 0, 0, 0}},
      {"data block", DataBlockFrame(block), 0x100, 0, 32, 0, 0, std::vector<uint8_t>(block.begin(), block.end())},
      {"start-up query", StartupQueryFrame(), 0x20, 0x00020004, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    auto bytes = Bytes(c.frame);
    ASSERT_EQ(bytes.size(), 180u);
    EXPECT_EQ(WordAt(bytes, 0), c.request) << c.what;
    EXPECT_EQ(WordAt(bytes, 12), c.argument) << c.what;
    EXPECT_EQ(WordAt(bytes, 24), c.length) << c.what;
    EXPECT_EQ(WordAt(bytes, 28), c.commandClass) << c.what;
    EXPECT_EQ(WordAt(bytes, 116), 0x40055E7Du) << c.what;
    EXPECT_EQ(WordAt(bytes, 172), c.semaphore) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 32 + c.payload.size()), c.payload) << c.what;
    // Clear the known fields: what remains must be zero.
    for (std::size_t offset : {0u, 12u, 24u, 28u, 116u, 172u}) std::memset(bytes.data() + offset, 0, 4);
    std::memset(bytes.data() + 32, 0, c.payload.size());
    EXPECT_EQ(bytes, std::vector<uint8_t>(180, 0)) << c.what;
  }
}

TEST(RequestFrames, ReadBufferAndCommands) {
  const ReadBuffer buffer = FreshReadBuffer();
  EXPECT_EQ(buffer.eventWord, 0u);
  EXPECT_EQ(buffer.magic, 0x40055E7Du);
  uint32_t keyMapWord;
  const Command keyMap = KeyMapCommand();
  std::memcpy(&keyMapWord, keyMap.data(), 4);
  EXPECT_EQ(keyMapWord, 0x80020112u);
  EXPECT_EQ(MacroCommand(29), (Command{0x13, 0x01, 29, 0x02, 0, 0, 0, 0}));
  EXPECT_EQ(ColourCommand(false, 1, 2, 3), (Command{0x0C, 0x00, 1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(EffectCommand(true, 3, 2, 3), (Command{0x0D, 0x01, 3, 2, 3, 0, 0, 0}));
  EXPECT_EQ(EffectCommand(false, 3, 2, 3), (Command{0x0D, 0x00, 3, 2, 3, 0, 0, 0}));
}

TEST(RequestFrames, EffectPerLightingMode) {
  const struct {
    uint32_t mode;
    uint8_t f, g, h;
  } cases[] = {{0, 1, 5, 1}, {1, 2, 2, 1}, {2, 2, 4, 1}, {3, 3, 2, 3}, {4, 2, 3, 2}, {7, 2, 4, 1}, {0xFFFFFFFF, 2, 4, 1}};
  for (const auto& c : cases) {
    const EffectParameters e = EffectForLightingMode(c.mode);
    EXPECT_EQ(e.f, c.f) << c.mode;
    EXPECT_EQ(e.g, c.g) << c.mode;
    EXPECT_EQ(e.h, c.h) << c.mode;
  }
}

TEST(RequestFrames, EventWord) {
  const KeyboardEvent capture = DecodeEventWord(0xFFFFC208);
  EXPECT_TRUE(capture.isFunctionKey);
  EXPECT_EQ(capture.function, 2);
  EXPECT_EQ(capture.position, 8);
  EXPECT_FALSE(DecodeEventWord(0x8208).isFunctionKey);
  EXPECT_FALSE(DecodeEventWord(0x4208).isFunctionKey);
}

TEST(SendBlocks, CountsAndFailures) {
  const struct {
    std::size_t length;
    bool ok;
    std::size_t frames;
  } cases[] = {{640, true, 20}, {33, false, 0}, {0, true, 0}, {512, true, 16}, {31, false, 0}};
  std::vector<uint8_t> data(640);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  for (const auto& c : cases) {
    FakeClock clock;
    FakeChannel channel(clock);
    EXPECT_EQ(channel.SendBlocks(data.data(), c.length), c.ok) << c.length;
    ASSERT_EQ(channel.sent.size(), c.frames) << c.length;
    for (std::size_t i = 0; i < c.frames; ++i) {
      EXPECT_EQ(channel.sent[i].frame.request, 0x100u);
      EXPECT_EQ(std::memcmp(channel.sent[i].frame.payload, data.data() + 32 * i, 32), 0);
      EXPECT_EQ(channel.sent[i].time, 20 * static_cast<int64_t>(i + 1));  // 20 ms before each block
    }
  }
  FakeClock clock;
  FakeChannel channel(clock);
  EXPECT_FALSE(channel.SendBlocks(nullptr, 0));

  // A refused block stops the transfer at once.
  channel.refuse = [](const RequestFrame&, std::size_t index) { return index == 4; };
  EXPECT_FALSE(channel.SendBlocks(data.data(), 640));
  EXPECT_EQ(channel.sent.size(), 5u);

  // A channel closed during the transfer fails it; nothing more is sent.
  FakeChannel closed(clock);
  closed.open = false;
  EXPECT_FALSE(closed.SendBlocks(data.data(), 64));
  EXPECT_FALSE(closed.SendCommand(KeyMapCommand()));
  EXPECT_TRUE(closed.sent.empty());
}

// A block's 20 ms count from when the write of the frame before it returned: a slow write
// never eats into them; time that passed after it is part of them.
TEST(SendBlocks, WaitCountsFromTheEndOfThePreviousWrite) {
  const struct {
    int roundTripMs, idleMs, gapMs;
  } cases[] = {{0, 0, 20}, {6, 0, 26}, {0, 15, 20}, {6, 15, 26}, {0, 35, 35}, {6, 35, 41}, {25, 0, 45}};
  const std::vector<uint8_t> data(32);
  for (const auto& c : cases) {
    FakeClock clock;
    FakeChannel channel(clock);
    channel.roundTripMs = c.roundTripMs;
    ASSERT_TRUE(channel.SendCommand(KeyMapCommand()));
    clock.now += c.idleMs;
    ASSERT_TRUE(channel.SendBlocks(data.data(), data.size()));
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(channel.sent[1].time - channel.sent[0].time, c.gapMs) << c.roundTripMs << " " << c.idleMs;
  }
}

TEST(SendKeyMap, CommandThenTwentyBlocks) {
  FakeClock clock;
  FakeChannel channel(clock);
  KeyMap keyMap{};
  for (int i = 0; i < 160; ++i) keyMap[i] = 0x01000000u * i + i;
  ASSERT_TRUE(channel.SendKeyMap(keyMap));
  ASSERT_EQ(channel.sent.size(), 21u);
  EXPECT_EQ(std::memcmp(channel.sent[0].frame.payload, KeyMapCommand().data(), 8), 0);
  EXPECT_EQ(channel.sent[1].time - channel.sent[0].time, 30);  // 10 ms, then 20 before the block
  EXPECT_EQ(std::memcmp(channel.sent[20].frame.payload, reinterpret_cast<const uint8_t*>(keyMap.data()) + 608, 32), 0);

  // A refused command sends no blocks.
  FakeChannel refusing(clock);
  refusing.refuse = [](const RequestFrame&, std::size_t) { return true; };
  EXPECT_FALSE(refusing.SendKeyMap(keyMap));
  EXPECT_EQ(refusing.sent.size(), 1u);
}

}  // namespace
