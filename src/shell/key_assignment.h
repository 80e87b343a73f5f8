#pragma once

#include <cstdint>
#include <string_view>

#include "model/profile_blocks.h"

class MacroStore;

enum class AssignOutcome {
  Assigned,
  MacroMissing,  // the new macro is not stored: nothing changed
  MacroLimit,    // a 31st macro in this profile: nothing changed, the user is told
};

// Gives the key at `position` its new function (code, text) in the current-profile buffers.
// A macro code takes its id from the first word of `text`; the macro use table and the
// stored use counts follow every change. A refused assignment changes nothing at all, so
// the key's old macro stays counted.
AssignOutcome AssignKeyFunction(ProfileBuffers& profile, int position, uint32_t code, std::u16string_view text,
                                MacroStore& store);

// What a factory restore of the current profile replaces, kept so that a failed apply can
// put it back.
struct RestoreSnapshot {
  SettingsRecord settings;
  MacroUseTable macroUse;
  ProgramLink link;
};

// Factory settings for the current profile: default settings record, factory key map,
// program link off and empty (in memory only), every macro of the use table released by
// the number of keys that used it. Call with the keyboard page's lock held.
RestoreSnapshot RestoreCurrentProfile(ProfileBuffers& profile, ProgramLink& link, const KeyMap& factoryKeyMap,
                                      MacroStore& store);

// Puts back what RestoreCurrentProfile replaced (not the key map, which the failed apply
// rolls back itself), and the macros' use counts.
void UndoRestore(const RestoreSnapshot& snapshot, ProfileBuffers& profile, ProgramLink& link, MacroStore& store);
