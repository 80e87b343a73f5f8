#include "session/key_assignment.h"

#include <cstring>

#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"

namespace {

uint32_t MacroIdOfText(std::u16string_view text) {
  char16_t units[2] = {0, 0};
  for (std::size_t i = 0; i < 2 && i < text.size(); ++i) units[i] = text[i];
  uint32_t id;
  std::memcpy(&id, units, sizeof id);
  return id;
}

}  // namespace

AssignOutcome AssignKeyFunction(ProfileBuffers& profile, int position, uint32_t code, std::u16string_view text,
                                MacroStore& store) {
  if (position < 0 || position >= kKeyPositionCount) return AssignOutcome::MacroMissing;
  AuxiliaryRecord& auxiliary = profile.auxiliary[static_cast<std::size_t>(position)];
  uint32_t& slot = profile.keyMap[static_cast<std::size_t>(position)];

  // The key's old macro gives up this key in the table.
  MacroUseTable table = profile.macroUse;
  if (IsMacroCode(slot)) RemoveMacroUse(table, AuxiliaryMacroId(auxiliary));

  if (IsMacroCode(code)) {
    const uint32_t newMacro = MacroIdOfText(text);
    if (!store.Exists(newMacro)) return AssignOutcome::MacroMissing;
    if (!AddMacroUse(table, newMacro)) return AssignOutcome::MacroLimit;
    profile.macroUse = table;
    SetAuxiliaryMacroId(auxiliary, newMacro);
    slot = code;
    return AssignOutcome::Assigned;
  }

  profile.macroUse = table;
  slot = code;
  WriteTextField(auxiliary.text, text);
  return AssignOutcome::Assigned;
}

void ResetProfile(ProfileBuffers& profile, const KeyMap& factoryKeyMap) {
  profile.settings = DefaultSettingsRecord();
  profile.keyMap = factoryKeyMap;
  profile.macroUse = {};
}
