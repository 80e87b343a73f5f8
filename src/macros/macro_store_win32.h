#pragma once

#include <span>
#include <string_view>

#include "macros/macro_record.h"
#include "macros/macro_store.h"

// The store's two visible reactions on Windows.

// Renames a stored macro; when the write fails, a plain system box says so.
bool RenameMacroOrWarn(MacroStore& store, uint32_t id, std::u16string_view name);

// Loads a record for editing; an invalid event word stops the list there and one line
// goes to the debugger output.
LoadedMacro LoadMacroForEditing(std::span<const uint8_t> record);
