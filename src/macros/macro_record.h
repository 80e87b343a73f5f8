#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/profile_blocks.h"

// A macro as stored: one binary record per macro, little-endian.
//   header (64 bytes) | n event words | 636-byte reserved tail;  size = 700 + 4 n.
inline constexpr uint32_t kMacroRecordTag = 0xE8E80010;
inline constexpr uint32_t kMacroRecordTagMask = 0xFFFF0000;
inline constexpr std::size_t kMacroRecordBaseSize = 700;
inline constexpr std::size_t kMacroRecordMinSize = 704;
inline constexpr std::size_t kMacroRecordTailSize = 636;
inline constexpr std::size_t kMacroNameUnits = 20;  // 19 characters and the terminator
inline constexpr uint32_t kSinglePressRepeat = 65534;
inline constexpr uint32_t kMaxRepeat = 65533;
inline constexpr uint32_t kMacroIdMask = 0xFFFFFF;
inline constexpr std::size_t kMacroUseCountOffset = 12;  // record byte: keys that carry the macro

struct MacroRecordHeader {
  uint32_t size;
  uint32_t tag;
  uint32_t id;
  uint8_t useCount;
  uint8_t pressOnly;  // 1: presses only or releases only, with distinct key events
  uint8_t reserved[2];
  uint32_t repeat;
  char16_t name[kMacroNameUnits];
  uint32_t count;
};
static_assert(sizeof(MacroRecordHeader) == 64);
static_assert(offsetof(MacroRecordHeader, useCount) == 12);
static_assert(offsetof(MacroRecordHeader, pressOnly) == 13);
static_assert(offsetof(MacroRecordHeader, repeat) == 16);
static_assert(offsetof(MacroRecordHeader, name) == 20);
static_assert(offsetof(MacroRecordHeader, count) == 60);
static_assert(kMacroRecordBaseSize + 4 == sizeof(MacroRecordHeader) + kMacroRecordTailSize + 4);

// Event words: top byte the kind, low 24 bits the value.
enum MacroEventKind : uint8_t {
  kEventPause = 0xA0,    // value: milliseconds
  kEventPress = 0xC0,    // value: virtual-key code
  kEventRelease = 0xE0,  // value: virtual-key code
};
inline constexpr uint8_t EventKind(uint32_t word) { return static_cast<uint8_t>(word >> 24); }
inline constexpr uint32_t EventValue(uint32_t word) { return word & 0xFFFFFF; }
inline constexpr uint32_t MakeEvent(MacroEventKind kind, uint32_t value) {
  return (static_cast<uint32_t>(kind) << 24) | (value & 0xFFFFFF);
}

// The editing form of an event, as the macro manager's list holds it.
enum EventItemType : uint8_t {
  kItemPlain = 0,  // no event (the macro list uses it for macros)
  kItemRelease = 2,
  kItemPress = 3,
  kItemPause = 4,
};

struct EventItem {
  uint8_t type = kItemPlain;
  uint32_t value = 0;
  std::u16string text;

  // (type << 24) | value for event items; a plain item carries its value unpacked.
  uint32_t Packed() const { return type == kItemPlain ? value : (static_cast<uint32_t>(type) << 24) | (value & 0xFFFFFF); }
};

// An event item with the display text of its kind.
EventItem MakeEventItem(EventItemType type, uint32_t value);

// A read-only view of a stored record that never reads past its bytes.
class MacroRecordView {
 public:
  explicit MacroRecordView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // At least the minimum size (by field and by bytes) and the tag's upper half.
  bool IsValid() const;
  uint32_t Size() const { return Word(0); }
  uint32_t Tag() const { return Word(4); }
  uint32_t Id() const { return Word(8); }
  uint8_t UseCount() const { return Byte(12); }
  uint8_t PressOnly() const { return Byte(13); }
  uint32_t Repeat() const { return Word(16); }
  std::u16string Name() const;
  uint32_t StoredCount() const { return Word(60); }
  // The stored count bounded by the size field and by the bytes present: a damaged record
  // never leads a reader past its buffer. How much of a long macro reaches the keyboard is
  // the device encoding's business.
  uint32_t EventCount() const;
  uint32_t Event(uint32_t index) const { return Word(sizeof(MacroRecordHeader) + 4 * static_cast<std::size_t>(index)); }

 private:
  uint32_t Word(std::size_t offset) const;
  uint8_t Byte(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
  std::span<const uint8_t> bytes_;
};

inline std::size_t MacroRecordSize(uint32_t eventCount) { return kMacroRecordBaseSize + 4 * static_cast<std::size_t>(eventCount); }

// Repeat count from the text of the repeat-count edit: a whole decimal number other than
// 0, with values above 65533 (taken unsigned, so negative ones too) cut to 65533; else 1.
uint32_t ParseRepeatText(std::u16string_view text);

// Press-only flag of an event list (see the record layout).
uint8_t ComputePressOnlyFlag(std::span<const uint32_t> events);

// Builds the record that a save writes. Nothing for an empty list. Flags word: use count 0,
// press-only flag computed; the caller carries the stored use count over.
std::optional<std::vector<uint8_t>> BuildMacroRecord(std::span<const EventItem> items, std::u16string_view name,
                                                     uint32_t id, std::u16string_view repeatText);

struct LoadedMacro {
  std::vector<EventItem> items;
  std::u16string repeatText = u"1";
  bool stoppedAtInvalidEvent = false;
};
// Reads a record back into event items; an invalid record gives an empty list and "1".
LoadedMacro LoadEventItems(std::span<const uint8_t> record);

// The record cut down for the keyboard when its press-only flag is 1: its first event
// only, size 704, repeat 65534.
std::vector<uint8_t> CutToFirstEvent(std::span<const uint8_t> record);

// Byte arithmetic of the use count (byte 12): 0 - 1 gives 0xFF, 0xFF + 1 gives 0.
void AdjustUseCount(std::span<uint8_t> record, int delta);

// The macro use table of a profile: entries taken in order of first free index.
// Adds one key's use of the macro; false (table unchanged) when a new entry is needed and all 30 are taken.
bool AddMacroUse(MacroUseTable& table, uint32_t macroId);
// Removes one key's use; an entry whose count drops below 1 is freed. False when the id is not in the table.
bool RemoveMacroUse(MacroUseTable& table, uint32_t macroId);
