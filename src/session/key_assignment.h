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

// Gives the key at `position` its new function (code, text) in the profile's buffers. A
// macro code takes its id from the first word of `text`; the profile's macro use table
// follows the change (the stored use counts are derived from the tables afterwards). A
// refused assignment changes nothing at all, so the key's old macro stays in the table.
AssignOutcome AssignKeyFunction(ProfileBuffers& profile, int position, uint32_t code, std::u16string_view text,
                                MacroStore& store);

// Factory settings for a profile: default settings record, factory key map, every macro
// of the use table released. The auxiliary records stay as they are.
void ResetProfile(ProfileBuffers& profile, const KeyMap& factoryKeyMap);
