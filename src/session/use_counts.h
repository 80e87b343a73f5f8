#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "model/profile_blocks.h"

class MacroStore;

// How many keys carry each macro over the given use tables (one per profile).
std::map<uint32_t, uint32_t> CountMacroUses(std::span<const MacroUseTable* const> tables);

// Writes each stored macro's use count (record byte 12, at most 255) as the tables give
// it; records that already hold their count are left alone. Returns the records rewritten.
int StoreMacroUseCounts(MacroStore& store, std::span<const MacroUseTable* const> tables);

// Frees the entries of macros that are not stored (deleted elsewhere). True when any was.
bool DropMissingMacros(MacroUseTable& table, MacroStore& store);
