#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device/macro_encoding.h"
#include "fake_channel.h"
#include "macros/macro_record.h"

namespace {

std::vector<uint8_t> RecordOf(std::vector<uint32_t> events, uint32_t repeat = 0x1234) {
  std::vector<uint8_t> record(700 + 4 * events.size(), 0);
  const uint32_t header[] = {static_cast<uint32_t>(record.size()), 0xE8E80010, 0x42};
  std::memcpy(record.data(), header, sizeof header);
  std::memcpy(record.data() + 16, &repeat, 4);
  const uint32_t count = static_cast<uint32_t>(events.size());
  std::memcpy(record.data() + 60, &count, 4);
  if (!events.empty()) std::memcpy(record.data() + 64, events.data(), 4 * events.size());
  return record;
}

constexpr uint32_t Press(uint32_t vk) { return 0xC0000000 | vk; }
constexpr uint32_t Release(uint32_t vk) { return 0xE0000000 | vk; }
constexpr uint32_t Pause(uint32_t ms) { return 0xA0000000 | ms; }

TEST(MacroEncoding, Table) {
  const struct {
    const char* what;
    std::vector<uint32_t> events;
    std::vector<uint8_t> entries;  // from byte 2 on
    uint32_t nextEntry;
  } cases[] = {
      {"press A, 50 ms, release A: pause folded", {Press(0x41), Pause(50), Release(0x41)}, {0x05, 0x04, 0x80, 0x04}, 3},
      {"first pause of 2,000 ms", {Pause(2000), Press(0x41)}, {0x00, 0x03, 0x00, 0x14, 0x00, 0x04}, 4},
      {"later pause of 2,000 ms", {Press(0x41), Pause(2000)}, {0x00, 0x04, 0x00, 0x01, 0x00, 0x64}, 4},
      {"later pause of 1,270 ms folds", {Press(0x41), Pause(1270)}, {0x7F, 0x04}, 2},
      {"two short pauses that fit fold together", {Release(0x41), Pause(50), Pause(50)}, {0x8A, 0x04}, 2},
      {"short pauses summing to 1,270 ms fold", {Press(0x41), Pause(600), Pause(670)}, {0x7F, 0x04}, 2},
      // A sum beyond 7 bits would reach the release bit: the second pause goes long.
      {"press A, 1,270 ms, 1,270 ms", {Press(0x41), Pause(1270), Pause(1270)}, {0x7F, 0x04, 0x00, 0x01, 0x00, 0x3F}, 4},
      {"press A, 600 ms, 700 ms", {Press(0x41), Pause(600), Pause(700)}, {0x3C, 0x04, 0x00, 0x01, 0x00, 0x23}, 4},
      {"release A, 1,270 ms, 10 ms", {Release(0x41), Pause(1270), Pause(10)},
       {0xFF, 0x04, 0x00, 0x01, 0x00, 0x00}, 4},
      // A short pause never adds into a long pause's count or a zero entry.
      {"press A, 2,000 ms, 500 ms", {Press(0x41), Pause(2000), Pause(500)},
       {0x00, 0x04, 0x00, 0x01, 0x00, 0x64, 0x00, 0x01, 0x00, 0x19}, 6},
      {"first pause, then a short one", {Pause(2000), Pause(500), Press(0x41)},
       {0x00, 0x03, 0x00, 0x14, 0x00, 0x01, 0x00, 0x19, 0x00, 0x04}, 6},
      {"short pause after a zero entry", {Press(0x41), Pause(7000000), Pause(50)},
       {0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02}, 5},
      {"short pause after an invalid event", {Press(0x41), 0x12000041, Pause(50), Release(0x41)},
       {0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x80, 0x04}, 6},
      {"pause of 2,000,000 ms in 50 ms units", {Press(0x41), Pause(2000000)}, {0x00, 0x04, 0x00, 0x02, 0x9C, 0x40}, 4},
      {"pause of 5,000,000 ms in 100 ms units", {Press(0x41), Pause(5000000)}, {0x00, 0x04, 0x00, 0x03, 0xC3, 0x50}, 4},
      {"pause of 7,000,000 ms leaves a zero entry", {Press(0x41), Pause(7000000), Release(0x41)},
       {0x00, 0x04, 0x00, 0x00, 0x80, 0x04}, 4},
      {"unknown key and invalid event", {Press(0xFF), 0x12000041, Release(0x0D)}, {0x00, 0x00, 0x00, 0x00, 0x80, 0x28}, 4},
      {"no events", {}, {}, 1},
  };
  for (const auto& c : cases) {
    const EncodedMacro encoded = EncodeMacro(RecordOf(c.events));
    EXPECT_EQ(encoded.bytes[0], 0x12) << c.what;
    EXPECT_EQ(encoded.bytes[1], 0x34) << c.what;
    std::vector<uint8_t> expected = c.entries;
    expected.resize(510, 0);
    EXPECT_EQ(std::vector<uint8_t>(encoded.bytes.begin() + 2, encoded.bytes.end()), expected) << c.what;
    EXPECT_EQ(encoded.nextEntry, c.nextEntry) << c.what;
  }
}

TEST(MacroEncoding, LongMacrosStopAtEntry255) {
  std::vector<uint32_t> events;
  for (int i = 0; i < 300; ++i) events.push_back(i % 2 ? Release(0x41 + i % 26) : Press(0x41 + i % 26));
  const EncodedMacro encoded = EncodeMacro(RecordOf(events));
  EXPECT_EQ(encoded.nextEntry, 256u);
  EXPECT_EQ(encoded.bytes[2 * 255], 0x00);          // entry 255: event 255 (index 254) is a press
  EXPECT_EQ(encoded.bytes[2 * 255 + 1], 0x04 + 254 % 26);

  // A long pause that no longer fits ends the encoding.
  std::vector<uint32_t> filled(254, Press(0x41));
  filled.push_back(Pause(2000));
  filled.push_back(Press(0x42));
  const EncodedMacro ended = EncodeMacro(RecordOf(filled));
  EXPECT_EQ(ended.nextEntry, 255u);
  EXPECT_EQ(ended.bytes[2 * 255], 0);
  EXPECT_EQ(ended.bytes[2 * 255 + 1], 0);
}

TEST(MacroEncoding, DamagedCountReadsOnlyTheRecord) {
  auto record = RecordOf({Press(0x41), Release(0x41)});
  const uint32_t huge = 0xFFFFFFFF;
  std::memcpy(record.data() + 60, &huge, 4);
  EXPECT_EQ(EncodeMacro(record).nextEntry, 3u);
}

TEST(UploadMacro, SendsCommandThenSixteenBlocks) {
  FakeClock clock;
  FakeChannel channel(clock);
  const auto record = RecordOf({Press(0x41), Pause(50), Release(0x41)});
  EXPECT_EQ(channel.UploadMacro(7, record), 3u);
  ASSERT_EQ(channel.sent.size(), 17u);
  EXPECT_EQ(std::memcmp(channel.sent[0].frame.payload, MacroCommand(7).data(), 8), 0);
  EXPECT_EQ(channel.sent[1].time - channel.sent[0].time, 30);
  const EncodedMacro encoded = EncodeMacro(record);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(std::memcmp(channel.sent[1 + i].frame.payload, encoded.bytes.data() + 32 * i, 32), 0);
}

TEST(UploadMacro, ClosedChannelSendsNothingButCounts) {
  FakeClock clock;
  FakeChannel channel(clock);
  channel.open = false;
  EXPECT_EQ(channel.UploadMacro(0, RecordOf({Press(0x41)})), 2u);
  EXPECT_TRUE(channel.sent.empty());
  EXPECT_EQ(channel.UploadMacro(0, {}), 0u);  // no record
  channel.open = true;
  EXPECT_EQ(channel.UploadMacro(31, RecordOf({Press(0x41)})), 2u);  // no such slot
  EXPECT_TRUE(channel.sent.empty());
}

}  // namespace
