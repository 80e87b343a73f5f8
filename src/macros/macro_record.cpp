#include "macros/macro_record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/key_codes.h"

namespace {

void PutWord(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::u16string PauseText(uint32_t milliseconds) {
  std::string digits = std::to_string(milliseconds);
  std::u16string text(digits.begin(), digits.end());
  return text + u"  ms";
}

}  // namespace

EventItem MakeEventItem(EventItemType type, uint32_t value) {
  EventItem item;
  item.type = type;
  item.value = value & 0xFFFFFF;
  if (type == kItemPause) {
    item.text = PauseText(item.value);
  } else if (type == kItemPress || type == kItemRelease) {
    item.text = std::u16string(GetMacroKeyName(item.value));
  }
  return item;
}

uint32_t MacroRecordView::Word(std::size_t offset) const {
  if (offset + 4 > bytes_.size()) return 0;
  return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes_[offset + 2]) << 16 | static_cast<uint32_t>(bytes_[offset + 3]) << 24;
}

bool MacroRecordView::IsValid() const {
  return bytes_.size() >= kMacroRecordMinSize && Size() >= kMacroRecordMinSize &&
         (Tag() & kMacroRecordTagMask) == (kMacroRecordTag & kMacroRecordTagMask);
}

std::u16string MacroRecordView::Name() const {
  std::u16string name;
  for (std::size_t i = 0; i < kMacroNameUnits; ++i) {
    const std::size_t offset = offsetof(MacroRecordHeader, name) + 2 * i;
    if (offset + 2 > bytes_.size()) break;
    const char16_t unit = static_cast<char16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

uint32_t MacroRecordView::EventCount() const {
  const std::size_t size = std::min<std::size_t>(Size(), bytes_.size());
  if (size < kMacroRecordMinSize) return 0;
  const std::size_t bySize = (size - kMacroRecordBaseSize) / 4;
  const std::size_t byBytes = (bytes_.size() - sizeof(MacroRecordHeader)) / 4;
  return static_cast<uint32_t>(std::min({static_cast<std::size_t>(StoredCount()), bySize, byBytes}));
}

uint32_t ParseRepeatText(std::u16string_view text) {
  text = text.substr(0, 100);
  // A decimal integer with an optional sign, as a C conversion reads it; anything after
  // the number makes the text no number at all.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i == text.size()) return 1;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 1;
    magnitude = std::min<uint64_t>(magnitude * 10 + (text[i] - u'0'), uint64_t{1} << 40);
  }
  if (magnitude == 0) return 1;
  if (negative || magnitude > kMaxRepeat) return kMaxRepeat;
  return static_cast<uint32_t>(magnitude);
}

uint8_t ComputePressOnlyFlag(std::span<const uint32_t> events) {
  bool hasPress = false, hasRelease = false, distinct = false;
  std::optional<uint32_t> reference;
  for (uint32_t word : events) {
    const uint8_t kind = EventKind(word);
    if (kind == kEventPause) continue;
    if (kind == kEventPress) hasPress = true;
    if (kind == kEventRelease) hasRelease = true;
    if (!reference) {
      reference = word;
    } else if (word != *reference) {
      distinct = true;
    }
  }
  return (hasPress != hasRelease) && distinct ? 1 : 0;
}

std::optional<std::vector<uint8_t>> BuildMacroRecord(std::span<const EventItem> items, std::u16string_view name,
                                                     uint32_t id, std::u16string_view repeatText) {
  if (items.empty() || items.size() > (UINT32_MAX - kMacroRecordBaseSize) / 4) return std::nullopt;
  const uint32_t count = static_cast<uint32_t>(items.size());
  std::vector<uint8_t> record;
  try {
    record.assign(MacroRecordSize(count), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::vector<uint32_t> events;
  events.reserve(count);
  for (const EventItem& item : items) {
    const uint32_t packed = item.Packed();
    const uint32_t value = packed & 0xFFFFFF;
    switch (packed >> 24) {
      case kItemRelease: events.push_back(MakeEvent(kEventRelease, value)); break;
      case kItemPress: events.push_back(MakeEvent(kEventPress, value)); break;
      case kItemPause: events.push_back(MakeEvent(kEventPause, value)); break;
      default: events.push_back(packed); break;
    }
  }
  PutWord(record, 0, static_cast<uint32_t>(record.size()));
  PutWord(record, 4, kMacroRecordTag);
  PutWord(record, 8, id & kMacroIdMask);
  record[13] = ComputePressOnlyFlag(events);
  const bool singlePress = count == 1 && EventKind(events[0]) == kEventPress;
  PutWord(record, 16, singlePress ? kSinglePressRepeat : ParseRepeatText(repeatText));
  const std::size_t nameLength = std::min(name.size(), kMacroNameUnits - 1);
  for (std::size_t i = 0; i < nameLength; ++i) {
    record[20 + 2 * i] = static_cast<uint8_t>(name[i]);
    record[21 + 2 * i] = static_cast<uint8_t>(name[i] >> 8);
  }
  PutWord(record, 60, count);
  for (uint32_t i = 0; i < count; ++i) PutWord(record, sizeof(MacroRecordHeader) + 4 * i, events[i]);
  return record;
}

LoadedMacro LoadEventItems(std::span<const uint8_t> bytes) {
  LoadedMacro loaded;
  const MacroRecordView record(bytes);
  if (!record.IsValid()) return loaded;
  const uint32_t count = record.EventCount();
  if (count != 1) {
    const std::string digits = std::to_string(static_cast<int32_t>(record.Repeat()));
    loaded.repeatText.assign(digits.begin(), digits.end());
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t word = record.Event(i);
    switch (EventKind(word)) {
      case kEventRelease: loaded.items.push_back(MakeEventItem(kItemRelease, EventValue(word))); break;
      case kEventPress: loaded.items.push_back(MakeEventItem(kItemPress, EventValue(word))); break;
      case kEventPause: loaded.items.push_back(MakeEventItem(kItemPause, EventValue(word))); break;
      default: loaded.stoppedAtInvalidEvent = true; return loaded;
    }
  }
  return loaded;
}

std::vector<uint8_t> CutToFirstEvent(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::min(bytes.size(), kMacroRecordMinSize));
  cut.resize(kMacroRecordMinSize, 0);
  PutWord(cut, 0, static_cast<uint32_t>(kMacroRecordMinSize));
  PutWord(cut, 16, kSinglePressRepeat);
  PutWord(cut, 60, 1);
  return cut;
}

void AdjustUseCount(std::span<uint8_t> record, int delta) {
  if (record.size() > 12) record[12] = static_cast<uint8_t>(record[12] + delta);
}

bool AddMacroUse(MacroUseTable& table, uint32_t macroId) {
  for (auto& entry : table) {
    if (entry.macroId == macroId) {
      ++entry.keyCount;
      return true;
    }
  }
  for (auto& entry : table) {
    if (entry.macroId == 0) {
      entry = {macroId, 1};
      return true;
    }
  }
  return false;
}

bool RemoveMacroUse(MacroUseTable& table, uint32_t macroId) {
  for (auto& entry : table) {
    if (entry.macroId == macroId && macroId != 0) {
      if (--entry.keyCount < 1) entry = {0, 0};
      return true;
    }
  }
  return false;
}
