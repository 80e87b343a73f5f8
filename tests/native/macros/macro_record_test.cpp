#include <gtest/gtest.h>

#include <cstring>

#include "macros/macro_record.h"

namespace {

std::vector<EventItem> Items(std::initializer_list<std::pair<EventItemType, uint32_t>> events) {
  std::vector<EventItem> items;
  for (auto [type, value] : events) items.push_back(MakeEventItem(type, value));
  return items;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
  uint32_t word;
  std::memcpy(&word, bytes.data() + offset, 4);
  return word;
}

TEST(MacroRecord, BuildAndLoadRoundTrip) {
  const auto items = Items({{kItemPress, 0x41}, {kItemPause, 50}, {kItemRelease, 0x41}, {kItemPress, 0xA2}});
  const auto record = BuildMacroRecord(items, u"Combo", 0x00ABCDEF, u"7");
  ASSERT_TRUE(record);
  ASSERT_EQ(record->size(), 700u + 4 * 4);
  const MacroRecordView view(*record);
  EXPECT_TRUE(view.IsValid());
  EXPECT_EQ(view.Size(), 716u);
  EXPECT_EQ(view.Tag(), 0xE8E80010u);
  EXPECT_EQ(view.Id(), 0x00ABCDEFu);
  EXPECT_EQ(view.Repeat(), 7u);
  EXPECT_EQ(view.Name(), u"Combo");
  EXPECT_EQ(view.EventCount(), 4u);
  EXPECT_EQ(WordAt(*record, 64), 0xC0000041u);
  EXPECT_EQ(WordAt(*record, 68), 0xA0000032u);
  EXPECT_EQ(WordAt(*record, 72), 0xE0000041u);
  EXPECT_EQ(WordAt(*record, 76), 0xC00000A2u);

  const LoadedMacro loaded = LoadEventItems(*record);
  EXPECT_EQ(loaded.repeatText, u"7");
  ASSERT_EQ(loaded.items.size(), 4u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(loaded.items[i].type, items[i].type);
    EXPECT_EQ(loaded.items[i].value, items[i].value);
    EXPECT_EQ(loaded.items[i].text, items[i].text);
  }
  EXPECT_EQ(loaded.items[0].text, u"A");
  EXPECT_EQ(loaded.items[1].text, u"50  ms");
  EXPECT_EQ(loaded.items[3].text, u"L_Ctrl");
}

TEST(MacroRecord, EmptyListBuildsNothing) { EXPECT_FALSE(BuildMacroRecord({}, u"x", 1, u"1")); }

TEST(MacroRecord, SinglePressIsStoredWithReservedRepeatAndLoadsAsOne) {
  const auto record = BuildMacroRecord(Items({{kItemPress, 0x41}}), u"One", 5, u"9");
  ASSERT_TRUE(record);
  EXPECT_EQ(MacroRecordView(*record).Repeat(), 65534u);
  EXPECT_EQ(MacroRecordView(*record).StoredCount(), 1u);
  EXPECT_EQ(LoadEventItems(*record).repeatText, u"1");
  // A single release is no single press.
  EXPECT_EQ(MacroRecordView(*BuildMacroRecord(Items({{kItemRelease, 0x41}}), u"", 5, u"9")).Repeat(), 9u);
}

TEST(MacroRecord, RepeatText) {
  const struct {
    std::u16string text;
    uint32_t repeat;
  } cases[] = {{u"0", 1},         {u"", 1},          {u"70000", 65533}, {u"-5", 65533}, {u"65534", 65533},
               {u"65533", 65533}, {u"12", 12},       {u"12x", 1},       {u"x", 1},      {u"-", 1},
               {u"99999999999999999999", 65533}, {u"+3", 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParseRepeatText(c.text), c.repeat) << std::string(c.text.begin(), c.text.end());
    const auto record = BuildMacroRecord(Items({{kItemPress, 0x41}, {kItemRelease, 0x41}}), u"", 1, c.text);
    EXPECT_EQ(MacroRecordView(*record).Repeat(), c.repeat);
  }
}

TEST(MacroRecord, PressOnlyFlag) {
  const struct {
    const char* what;
    std::vector<EventItem> items;
    uint8_t flag;
  } cases[] = {
      {"presses of A and B", Items({{kItemPress, 0x41}, {kItemPause, 10}, {kItemPress, 0x42}}), 1},
      {"releases of A and B", Items({{kItemRelease, 0x41}, {kItemRelease, 0x42}}), 1},
      {"press and release of A", Items({{kItemPress, 0x41}, {kItemRelease, 0x41}}), 0},
      {"press of A twice", Items({{kItemPress, 0x41}, {kItemPress, 0x41}}), 0},
      {"one press", Items({{kItemPress, 0x41}}), 0},
      {"pauses only", Items({{kItemPause, 10}, {kItemPause, 20}}), 0},
  };
  for (const auto& c : cases) {
    const auto record = BuildMacroRecord(c.items, u"", 1, u"1");
    ASSERT_TRUE(record) << c.what;
    EXPECT_EQ((*record)[13], c.flag) << c.what;
    EXPECT_EQ((*record)[12], 0) << c.what;
  }
}

TEST(MacroRecord, NameIsCutToNineteenCharacters) {
  const auto record = BuildMacroRecord(Items({{kItemPress, 0x41}}), u"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, u"1");
  EXPECT_EQ(MacroRecordView(*record).Name(), u"ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ((*record)[20 + 2 * 19], 0);
}

TEST(MacroRecord, LoadStopsAtInvalidEvent) {
  auto record = *BuildMacroRecord(Items({{kItemPress, 0x41}, {kItemPress, 0x42}, {kItemRelease, 0x41}}), u"", 1, u"1");
  const uint32_t invalid = 0x12345678;
  std::memcpy(record.data() + 68, &invalid, 4);
  const LoadedMacro loaded = LoadEventItems(record);
  EXPECT_TRUE(loaded.stoppedAtInvalidEvent);
  EXPECT_EQ(loaded.items.size(), 1u);
}

// A damaged count must never lead a reader past the record.
TEST(MacroRecord, EventCountIsBounded) {
  auto record = *BuildMacroRecord(Items({{kItemPress, 0x41}, {kItemRelease, 0x41}}), u"", 1, u"1");
  const uint32_t huge = 0x7FFFFFFF;
  std::memcpy(record.data() + 60, &huge, 4);
  EXPECT_EQ(MacroRecordView(record).EventCount(), 2u);  // (708 - 700) / 4

  // Size field larger than the bytes present: the bytes bound it, tail included.
  const uint32_t bigSize = 100000;
  std::memcpy(record.data(), &bigSize, 4);
  EXPECT_EQ(MacroRecordView(record).EventCount(), 2u);

  // A long record is read whole: only its size bounds it (the device encoding cuts it).
  std::vector<uint8_t> longRecord(700 + 4 * 1000, 0);
  const uint32_t size = static_cast<uint32_t>(longRecord.size()), tag = 0xE8E80010, count = 1000;
  std::memcpy(longRecord.data(), &size, 4);
  std::memcpy(longRecord.data() + 4, &tag, 4);
  std::memcpy(longRecord.data() + 60, &count, 4);
  EXPECT_EQ(MacroRecordView(longRecord).EventCount(), 1000u);

  // Too short or wrong tag: invalid, nothing loaded.
  EXPECT_FALSE(MacroRecordView(std::vector<uint8_t>(703, 0)).IsValid());
  auto badTag = *BuildMacroRecord(Items({{kItemPress, 0x41}}), u"", 1, u"1");
  badTag[7] = 0xE9;
  EXPECT_FALSE(MacroRecordView(badTag).IsValid());
  EXPECT_TRUE(LoadEventItems(badTag).items.empty());
  badTag[7] = 0xE8;
  badTag[4] = 0x99;  // lower half of the tag is not tested
  EXPECT_TRUE(MacroRecordView(badTag).IsValid());
}

// A macro longer than the keyboard takes is still stored and read back whole.
TEST(MacroRecord, LongListsAreBuiltAndLoadedWhole) {
  std::vector<EventItem> items;
  for (uint32_t i = 0; i < 600; ++i) items.push_back(MakeEventItem(i % 2 ? kItemRelease : kItemPress, 0x41 + i / 2 % 26));
  const auto record = BuildMacroRecord(items, u"Long", 1, u"1");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->size(), 700u + 4 * 600);
  EXPECT_EQ(MacroRecordView(*record).EventCount(), 600u);
  EXPECT_EQ(LoadEventItems(*record).items.size(), 600u);
}

TEST(MacroRecord, CutToFirstEvent) {
  const auto record = *BuildMacroRecord(Items({{kItemPress, 0x41}, {kItemPress, 0x42}, {kItemPress, 0x43}}), u"P",
                                        0x42, u"3");
  const auto cut = CutToFirstEvent(record);
  const MacroRecordView view(cut);
  EXPECT_EQ(cut.size(), 704u);
  EXPECT_EQ(view.Size(), 704u);
  EXPECT_EQ(view.StoredCount(), 1u);
  EXPECT_EQ(view.Repeat(), 0xFFFEu);
  EXPECT_EQ(view.Event(0), 0xC0000041u);
  EXPECT_EQ(view.Id(), 0x42u);
}

TEST(MacroRecord, UseCountByteArithmetic) {
  const struct {
    uint8_t before;
    int delta;
    uint8_t after;
  } cases[] = {{0, -1, 0xFF}, {0xFF, 1, 0}, {3, 1, 4}, {3, -1, 2}};
  for (const auto& c : cases) {
    std::vector<uint8_t> record(704, 0xAB);
    record[12] = c.before;
    AdjustUseCount(record, c.delta);
    EXPECT_EQ(record[12], c.after);
    EXPECT_EQ(record[13], 0xAB);  // the other bytes of the flags word stay
    EXPECT_EQ(record[11], 0xAB);
  }
}

TEST(MacroUseTable, EntriesTakenInOrderAndFreedBelowOne) {
  MacroUseTable table{};
  EXPECT_TRUE(AddMacroUse(table, 0x10));
  EXPECT_TRUE(AddMacroUse(table, 0x20));
  EXPECT_TRUE(AddMacroUse(table, 0x10));
  EXPECT_EQ(table[0].macroId, 0x10u);
  EXPECT_EQ(table[0].keyCount, 2);
  EXPECT_EQ(table[1].macroId, 0x20u);
  EXPECT_TRUE(RemoveMacroUse(table, 0x10));
  EXPECT_EQ(table[0].keyCount, 1);
  EXPECT_TRUE(RemoveMacroUse(table, 0x10));
  EXPECT_EQ(table[0].macroId, 0u);
  EXPECT_FALSE(RemoveMacroUse(table, 0x10));
  EXPECT_TRUE(AddMacroUse(table, 0x30));  // first free index
  EXPECT_EQ(table[0].macroId, 0x30u);

  MacroUseTable full{};
  for (uint32_t id = 1; id <= 30; ++id) ASSERT_TRUE(AddMacroUse(full, id));
  const MacroUseTable before = full;
  EXPECT_FALSE(AddMacroUse(full, 31));
  EXPECT_EQ(std::memcmp(&before, &full, sizeof full), 0);
  EXPECT_TRUE(AddMacroUse(full, 30));  // a macro already in the table needs no new entry
}

}  // namespace
