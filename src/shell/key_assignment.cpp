#include "shell/key_assignment.h"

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

  // The key's old macro, if it is still stored, gives up this key.
  uint32_t oldMacro = 0;
  if (IsMacroCode(slot)) {
    const uint32_t id = AuxiliaryMacroId(auxiliary);
    if (store.Exists(id)) oldMacro = id;
  }
  MacroUseTable table = profile.macroUse;
  if (oldMacro != 0) RemoveMacroUse(table, oldMacro);

  if (IsMacroCode(code)) {
    const uint32_t newMacro = MacroIdOfText(text);
    if (!store.Exists(newMacro)) return AssignOutcome::MacroMissing;
    if (!AddMacroUse(table, newMacro)) return AssignOutcome::MacroLimit;
    profile.macroUse = table;
    if (oldMacro != 0) store.ChangeUseCount(oldMacro, -1);
    store.ChangeUseCount(newMacro, +1);
    SetAuxiliaryMacroId(auxiliary, newMacro);
    slot = code;
    return AssignOutcome::Assigned;
  }

  profile.macroUse = table;
  if (oldMacro != 0) store.ChangeUseCount(oldMacro, -1);
  slot = code;
  WriteTextField(auxiliary.text, text);
  return AssignOutcome::Assigned;
}

RestoreSnapshot RestoreCurrentProfile(ProfileBuffers& profile, ProgramLink& link, const KeyMap& factoryKeyMap,
                                      MacroStore& store) {
  RestoreSnapshot snapshot{profile.settings, profile.macroUse, link};
  SettingsRecord& settings = profile.settings;
  settings = DefaultSettingsRecord();
  settings.lightingMode = 2;
  settings.red = 199;
  settings.green = 47;
  settings.blue = 229;
  profile.keyMap = factoryKeyMap;
  link.linkOn = 0;
  link.program.fill(0);
  for (MacroUseEntry& entry : profile.macroUse) {
    if (entry.macroId == 0) continue;
    store.ChangeUseCount(entry.macroId, -entry.keyCount);
    entry = MacroUseEntry{0, 0};
  }
  return snapshot;
}

void UndoRestore(const RestoreSnapshot& snapshot, ProfileBuffers& profile, ProgramLink& link, MacroStore& store) {
  profile.settings = snapshot.settings;
  profile.macroUse = snapshot.macroUse;
  link = snapshot.link;
  for (const MacroUseEntry& entry : snapshot.macroUse) {
    if (entry.macroId == 0) continue;
    store.ChangeUseCount(entry.macroId, entry.keyCount);
  }
}
