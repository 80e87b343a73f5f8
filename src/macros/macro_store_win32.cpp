#include "macros/macro_store_win32.h"

#include <windows.h>

bool RenameMacroOrWarn(MacroStore& store, uint32_t id, std::u16string_view name) {
  if (store.Rename(id, name)) return true;
  MessageBoxW(nullptr, L"      Rename Error     ", L"Warning", MB_OK);
  return false;
}

LoadedMacro LoadMacroForEditing(std::span<const uint8_t> record) {
  LoadedMacro loaded = LoadEventItems(record);
  if (loaded.stoppedAtInvalidEvent) OutputDebugStringA("LoadMacroToList:  Not a vaild item");
  return loaded;
}
