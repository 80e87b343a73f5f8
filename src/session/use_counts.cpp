#include "session/use_counts.h"

#include <algorithm>

#include "macros/macro_record.h"
#include "macros/macro_store.h"

std::map<uint32_t, uint32_t> CountMacroUses(std::span<const MacroUseTable* const> tables) {
  std::map<uint32_t, uint32_t> counts;
  for (const MacroUseTable* table : tables) {
    if (table == nullptr) continue;
    for (const MacroUseEntry& entry : *table) {
      if (entry.macroId == 0 || entry.keyCount < 1) continue;
      counts[entry.macroId] += static_cast<uint32_t>(entry.keyCount);
    }
  }
  return counts;
}

int StoreMacroUseCounts(MacroStore& store, std::span<const MacroUseTable* const> tables) {
  const auto counts = CountMacroUses(tables);
  int rewritten = 0;
  for (const MacroListEntry& macro : store.Enumerate()) {
    auto record = store.Read(macro.id);
    if (!record || record->size() <= kMacroUseCountOffset) continue;
    const auto found = counts.find(macro.id);
    const uint32_t count = found == counts.end() ? 0 : found->second;
    const auto byte = static_cast<uint8_t>(std::min<uint32_t>(count, 255));
    if ((*record)[kMacroUseCountOffset] == byte) continue;
    (*record)[kMacroUseCountOffset] = byte;
    if (store.Update(*record)) ++rewritten;
  }
  return rewritten;
}

bool DropMissingMacros(MacroUseTable& table, MacroStore& store) {
  bool dropped = false;
  for (MacroUseEntry& entry : table) {
    if (entry.macroId == 0 || store.Exists(entry.macroId)) continue;
    entry = MacroUseEntry{0, 0};
    dropped = true;
  }
  return dropped;
}
