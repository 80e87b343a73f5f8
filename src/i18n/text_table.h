#pragma once

#include <string>

#include "i18n/string_ids.h"

// The process-wide table of visible texts, one per string id. Empty until a language
// file is loaded; read and written on the user-interface thread only.
const std::u16string& GetText(StringId id);

// Replaces the text of one id (the language loader is the only writer).
void SetText(StringId id, std::u16string text);

// Empties every text (used before a language file replaces the whole table).
void ClearTexts();
