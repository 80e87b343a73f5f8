#include "macros/macro_page_rules.h"

#include <algorithm>

bool IsRepeatedKeyEvent(const LastRecordedKey& last, uint32_t key, uint32_t flags) {
  return key == last.key && (flags & kReleaseFlag) == (last.flags & kReleaseFlag);
}

RecordedRows RecordKeyEvent(RecorderState& state, LastRecordedKey& last, uint32_t key, uint32_t flags,
                            std::size_t rowCount, bool ignorePauses, uint32_t now) {
  RecordedRows result;
  if (state.recordedEvents >= kRecordEventLimit) return result;
  if (rowCount > kRecordRowLimit) {
    result.warn = !state.limitWarned;
    state.limitWarned = true;
    return result;
  }
  if (!ignorePauses) {
    if (state.lastEventTime != 0) result.rows.push_back(MakeEventItem(kItemPause, now - state.lastEventTime));
    state.lastEventTime = now;
  }
  result.rows.push_back(MakeEventItem((flags & kReleaseFlag) != 0 ? kItemRelease : kItemPress, key));
  ++state.recordedEvents;
  last = {key, flags};
  return result;
}

std::optional<uint32_t> ParsePauseText(std::u16string_view text, bool emptyIsZero) {
  if (text.empty()) return emptyIsZero ? std::optional<uint32_t>(0) : std::nullopt;
  std::size_t i = text[0] == u'+' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[i] - u'0'), uint64_t{1} << 40);
  }
  return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

PauseInsert PlanPauseInsert(std::span<const EventItem> rows, int selected, uint32_t milliseconds) {
  const uint32_t d = milliseconds & kMaxPauseValue;
  auto merged = [d](uint32_t value) { return std::min<uint32_t>(value + d, kMergedPauseCap); };
  const auto isPause = [&](int row) {
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() && rows[static_cast<std::size_t>(row)].type == kItemPause;
  };
  if (isPause(selected - 1)) return {PauseInsert::kAddToRow, selected - 1, merged(rows[static_cast<std::size_t>(selected - 1)].value)};
  if (!isPause(selected)) return {PauseInsert::kInsertRow, selected, d};
  return {PauseInsert::kAddToRow, selected, merged(rows[static_cast<std::size_t>(selected)].value)};
}

bool DeleteWouldStartWithPause(std::span<const EventItem> rows, int selected) {
  return selected == 0 && rows.size() > 1 && rows[1].type == kItemPause;
}

std::optional<std::u16string> CorrectRepeatText(std::u16string_view text, bool typing) {
  if (text.empty()) return typing ? std::nullopt : std::optional<std::u16string>(u"1");
  uint64_t value = 0;
  for (char16_t c : text.substr(0, 100)) {
    if (c < u'0' || c > u'9') return u"1";
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - u'0'), uint64_t{1} << 40);
  }
  if (value == 0) return u"1";
  if (value > 65534) return u"65534";
  return std::nullopt;
}

void FreeMacroUses(MacroUseTable& table, uint32_t macroId) {
  if (macroId == 0) return;
  for (auto& entry : table) {
    if (entry.macroId == macroId) entry = {0, 0};
  }
}
