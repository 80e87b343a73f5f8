#include "macros/macro_store.h"

#include <algorithm>
#include <cstdio>

#include "macros/macro_record.h"

std::u16string MacroStore::SubKeyName(uint32_t id) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(id));
  return std::u16string(digits, digits + 8);
}

std::u16string MacroStore::MacroKey(uint32_t id) { return std::u16string(kMacroRootKey) + SubKeyName(id); }

std::vector<MacroListEntry> MacroStore::Enumerate() {
  std::vector<MacroListEntry> macros;
  for (const auto& subKey : registry_.EnumSubKeys(kMacroRootKey)) {
    if (subKey.size() > 260) continue;
    const auto value = registry_.ReadValue(std::u16string(kMacroRootKey) + subKey, u"");
    if (!value || value->type != RegistryType::Binary) continue;
    const MacroRecordView record(value->data);
    if (!record.IsValid()) continue;
    macros.push_back({record.Id(), record.Name()});
  }
  return macros;
}

std::optional<std::vector<uint8_t>> MacroStore::Read(uint32_t id) {
  auto value = registry_.ReadValue(MacroKey(id), u"");
  if (!value || value->type != RegistryType::Binary) return std::nullopt;
  return std::move(value->data);
}

// A record is written only when it is valid and holds all the bytes its size field claims.
bool MacroStore::Acceptable(std::span<const uint8_t> record) {
  const MacroRecordView view(record);
  return view.IsValid() && view.Size() <= record.size();
}

bool MacroStore::Write(std::span<const uint8_t> record) {
  if (!Acceptable(record)) return false;
  const MacroRecordView view(record);
  const std::u16string key = MacroKey(view.Id());
  if (registry_.OpenKey(key)) return registry_.WriteBinary(key, u"", record.first(view.Size()));
  std::vector<uint8_t> first(record.begin(), record.begin() + view.Size());
  first[12] = 0x00;
  first[13] = 0xFF;
  first[14] = 0x00;
  first[15] = 0x00;
  if (!registry_.CreateKey(kMacroRootKey) || !registry_.CreateKey(key)) return false;
  // Creating the key is not enough: a record that could not be written is not saved.
  return registry_.WriteBinary(key, u"", first);
}

bool MacroStore::Update(std::span<const uint8_t> record) {
  if (!Acceptable(record)) return false;
  const MacroRecordView view(record);
  const std::u16string key = MacroKey(view.Id());
  if (!registry_.OpenKey(key)) return false;
  return registry_.WriteBinary(key, u"", record.first(view.Size()));
}

bool MacroStore::Delete(uint32_t id) {
  if (!registry_.OpenKey(kMacroRootKey)) return true;
  return registry_.DeleteKey(MacroKey(id));
}

bool MacroStore::Rename(uint32_t id, std::u16string_view name) {
  auto record = Read(id);
  if (!record) return true;
  if (record->size() < sizeof(MacroRecordHeader)) return false;
  const std::size_t length = std::min(name.size(), kMacroNameUnits - 1);
  for (std::size_t i = 0; i < kMacroNameUnits; ++i) {
    const char16_t unit = i < length ? name[i] : u'\0';
    (*record)[20 + 2 * i] = static_cast<uint8_t>(unit);
    (*record)[21 + 2 * i] = static_cast<uint8_t>(unit >> 8);
  }
  return Write(*record);
}

bool MacroStore::Save(std::vector<uint8_t>& record) {
  if (record.size() <= 12) return false;
  const auto stored = Read(MacroRecordView(record).Id());
  record[12] = stored && stored->size() > 12 ? (*stored)[12] : 0;
  return Write(record);
}

bool MacroStore::ChangeUseCount(uint32_t id, int delta) {
  auto record = Read(id);
  if (!record) return false;
  AdjustUseCount(*record, delta);
  return Update(*record);
}

bool MacroStore::Exists(uint32_t id) { return registry_.OpenKey(MacroKey(id)); }

uint32_t MacroStore::NewMacroId(uint32_t tickCount, std::span<const uint32_t> taken) {
  uint32_t id = tickCount & kMacroIdMask;
  for (uint32_t tries = 0; tries <= kMacroIdMask; ++tries, id = (id + 1) & kMacroIdMask) {
    if (id == 0) continue;
    if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
    if (!Exists(id)) return id;
  }
  return 0;
}
