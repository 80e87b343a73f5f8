#include <gtest/gtest.h>

#include "macros/macro_page_rules.h"

namespace {

std::vector<EventItem> Rows(std::initializer_list<std::pair<EventItemType, uint32_t>> events) {
  std::vector<EventItem> items;
  for (auto [type, value] : events) items.push_back(MakeEventItem(type, value));
  return items;
}

std::string Describe(const std::vector<EventItem>& rows) {
  std::string text;
  for (const EventItem& row : rows) {
    text += row.type == kItemPress ? "+" : row.type == kItemRelease ? "-" : "p";
    text += std::to_string(row.value) + " ";
  }
  return text;
}

// Feeds hook events through the guard and the recorder as the page does.
struct Recording {
  RecorderState state;
  LastRecordedKey& last;
  bool ignorePauses;
  std::vector<EventItem> list;
  int warnings = 0;

  void Event(uint32_t key, uint32_t flags, uint32_t now) {
    if (IsRepeatedKeyEvent(last, key, flags)) return;
    RecordedRows added = RecordKeyEvent(state, last, key, flags, list.size(), ignorePauses, now);
    list.insert(list.end(), added.rows.begin(), added.rows.end());
    warnings += added.warn ? 1 : 0;
  }
};

TEST(MacroRecorder, PausesMeasuredUnlessIgnored) {
  for (bool ignore : {false, true}) {
    LastRecordedKey last;
    Recording r{{}, last, ignore, {}, 0};
    r.state.Start();
    r.Event('A', 0, 1000);
    r.Event('A', 0x80, 1100);
    r.Event('B', 0, 1350);
    r.Event('B', 0x80, 1400);
    EXPECT_EQ(Describe(r.list), ignore ? "+65 -65 +66 -66 " : "+65 p100 -65 p250 +66 p50 -66 ") << ignore;
  }
}

TEST(MacroRecorder, HeldKeyRecordsOnePressAndGuardSurvivesRecordings) {
  LastRecordedKey last;
  Recording r{{}, last, true, {}, 0};
  for (int i = 0; i < 20; ++i) r.Event('A', 0, 10 + i);  // auto-repeat
  r.Event('A', 0x80, 100);
  EXPECT_EQ(Describe(r.list), "+65 -65 ");
  // The guard is not reset by a new recording: a first release of A is dropped.
  Recording next{{}, last, true, {}, 0};
  next.Event('A', 0x80, 200);
  next.Event('A', 0, 210);
  EXPECT_EQ(Describe(next.list), "+65 ");
}

TEST(MacroRecorder, RowLimitWarnsOnceAndStopsAt162Rows) {
  LastRecordedKey last;
  for (bool ignore : {false, true}) {
    Recording r{{}, last, ignore, {}, 0};
    for (uint32_t i = 0; i < 400; ++i) r.Event(0x41 + i % 26, i % 2 ? 0x80 : 0, 1000 + 10 * i);
    EXPECT_LE(r.list.size(), 162u);
    EXPECT_GT(r.list.size(), 160u);
    EXPECT_EQ(r.warnings, 1);
  }
}

TEST(MacroRecorder, EventLimit) {
  RecorderState state;
  LastRecordedKey last;
  state.recordedEvents = 999;
  const RecordedRows rows = RecordKeyEvent(state, last, 'A', 0, 0, false, 5);
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_FALSE(rows.warn);
}

TEST(MacroPageRules, PauseText) {
  const struct {
    std::u16string text;
    bool emptyIsZero;
    std::optional<uint32_t> value;
  } cases[] = {{u"250", false, 250}, {u"+7", false, 7}, {u"", true, 0}, {u"", false, std::nullopt},
               {u"-5", false, std::nullopt}, {u"-5", true, std::nullopt}, {u"12a", true, std::nullopt},
               {u"A", true, std::nullopt}, {u"+", true, std::nullopt}, {u"99999999999", true, UINT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(ParsePauseText(c.text, c.emptyIsZero), c.value) << std::string(c.text.begin(), c.text.end());
  EXPECT_EQ(ModifiedPauseValue(0x1000000), 0xFFFFFFu);
  EXPECT_EQ(ModifiedPauseValue(500), 500u);
}

TEST(MacroPageRules, PauseInsertMerges) {
  const auto rows = Rows({{kItemPress, 'A'}, {kItemPause, 100}, {kItemRelease, 'A'}, {kItemPause, 300000}});
  const struct {
    int selected;
    uint32_t d;
    PauseInsert::Kind kind;
    int row;
    uint32_t value;
  } cases[] = {
      {2, 200, PauseInsert::kAddToRow, 1, 300},           // the pause above the selection
      {0, 200, PauseInsert::kInsertRow, 0, 200},          // before a key row
      {1, 50, PauseInsert::kAddToRow, 1, 150},            // the selected pause itself
      {3, 100000, PauseInsert::kAddToRow, 3, 327670},     // capped
      {2, 0x1000000 + 5, PauseInsert::kAddToRow, 1, 105},  // taken modulo 2^24
  };
  for (const auto& c : cases) {
    const PauseInsert plan = PlanPauseInsert(rows, c.selected, c.d);
    EXPECT_EQ(plan.kind, c.kind) << c.selected;
    EXPECT_EQ(plan.row, c.row) << c.selected;
    EXPECT_EQ(plan.value, c.value) << c.selected;
  }
}

TEST(MacroPageRules, FirstRowRule) {
  EXPECT_TRUE(DeleteWouldStartWithPause(Rows({{kItemPress, 'A'}, {kItemPause, 1}}), 0));
  EXPECT_FALSE(DeleteWouldStartWithPause(Rows({{kItemPress, 'A'}, {kItemPause, 1}}), 1));
  EXPECT_FALSE(DeleteWouldStartWithPause(Rows({{kItemPress, 'A'}, {kItemRelease, 'A'}}), 0));
  EXPECT_FALSE(DeleteWouldStartWithPause(Rows({{kItemPress, 'A'}}), 0));
}

TEST(MacroPageRules, RepeatTextCorrection) {
  const struct {
    std::u16string text;
    bool typing;
    std::optional<std::u16string> corrected;
  } cases[] = {{u"", true, std::nullopt},  {u"", false, u"1"},        {u"0", true, u"1"},
               {u"00", true, u"1"},        {u"5", true, std::nullopt}, {u"65534", true, std::nullopt},
               {u"65535", true, u"65534"}, {u"70000", false, u"65534"}, {u"1x", true, u"1"}};
  for (const auto& c : cases) EXPECT_EQ(CorrectRepeatText(c.text, c.typing), c.corrected) << std::string(c.text.begin(), c.text.end());
}

TEST(MacroPageRules, FreeMacroUses) {
  MacroUseTable table{};
  table[0] = {0x10, 2};
  table[4] = {0x20, 1};
  FreeMacroUses(table, 0x10);
  EXPECT_EQ(table[0].macroId, 0u);
  EXPECT_EQ(table[0].keyCount, 0);
  EXPECT_EQ(table[4].macroId, 0x20u);
}

}  // namespace
