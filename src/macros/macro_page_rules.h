#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_record.h"
#include "model/profile_blocks.h"

// The rules of the macro page that need no window: what a recorded key event adds, how a
// typed pause is merged, how the texts of the two edits are read.

inline constexpr std::size_t kRecordRowLimit = 160;  // rows beyond which recording stops
inline constexpr int kRecordEventLimit = 999;
inline constexpr uint32_t kMergedPauseCap = 327670;
inline constexpr uint32_t kMaxPauseValue = 0xFFFFFF;
inline constexpr uint32_t kReleaseFlag = 0x80;  // bit 7 of the hook's event flags

// The last key event a recording added; kept for the whole run, never reset.
struct LastRecordedKey {
  uint32_t key = 0;
  uint32_t flags = 0;
};

// Auto-repeat of a held key: the same key with the same press or release bit as the last
// recorded event.
bool IsRepeatedKeyEvent(const LastRecordedKey& last, uint32_t key, uint32_t flags);

struct RecorderState {
  int recordedEvents = 0;
  uint32_t lastEventTime = 0;  // 0: the next event gets no pause before it
  bool limitWarned = false;
  void Start() { *this = RecorderState{}; }
};

struct RecordedRows {
  std::vector<EventItem> rows;  // to add at the end of the event list
  bool warn = false;            // show the list-limit warning (once per recording)
};

// One key event of a recording on an event list of rowCount rows. Pauses are measured
// between events unless the pause toggle is checked; `now` is the tick count when the page
// handles the event.
RecordedRows RecordKeyEvent(RecorderState& state, LastRecordedKey& last, uint32_t key, uint32_t flags,
                            std::size_t rowCount, bool ignorePauses, uint32_t now);

// A whole decimal number of milliseconds typed into the value edit (an optional '+', then
// digits); nothing for any other text, a negative number included. emptyIsZero: the insert
// panel takes an empty text as 0.
std::optional<uint32_t> ParsePauseText(std::u16string_view text, bool emptyIsZero);

// Inserting a pause of d ms before the selected row: merged into the pause above, or into
// the selected pause, or a new pause row. Sums are capped at 327670 ms.
struct PauseInsert {
  enum Kind { kAddToRow, kInsertRow } kind;
  int row;         // the row changed, or the index the new row takes
  uint32_t value;  // the row's new value
};
PauseInsert PlanPauseInsert(std::span<const EventItem> rows, int selected, uint32_t milliseconds);

// A pause typed for an existing pause row (Modify): values above 24 bits become 0xFFFFFF.
inline uint32_t ModifiedPauseValue(uint64_t milliseconds) {
  return milliseconds > kMaxPauseValue ? kMaxPauseValue : static_cast<uint32_t>(milliseconds);
}

// Deleting the first row is refused when a pause would then start the macro.
bool DeleteWouldStartWithPause(std::span<const EventItem> rows, int selected);

// The text the repeat-count edit is corrected to, if any: "1" for 0 (or anything that is no
// number), "65534" above that. An empty text is left alone while the user types (a save
// takes it as 1) and becomes "1" when the edit loses the focus.
std::optional<std::u16string> CorrectRepeatText(std::u16string_view text, bool typing);

// Frees the entries of a deleted macro in a profile's macro use table.
void FreeMacroUses(MacroUseTable& table, uint32_t macroId);
