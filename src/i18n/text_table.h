#pragma once

#include <string>
#include <string_view>

#include "i18n/string_ids.h"

// The process-wide table of visible texts, one per string id. Empty until a language
// file is loaded; read and written on the user-interface thread only.
const std::u16string& GetText(StringId id);

// Replaces the text of one id (the language loader is the only writer).
void SetText(StringId id, std::u16string text);

// Empties every text (used before a language file replaces the whole table).
void ClearTexts();

// English kept in the program for the few texts that must never show empty (reports of what
// went wrong); empty for every other id.
std::u16string_view EnglishFallbackText(StringId id);

// The text of an id, or its English fallback when the language file gave none.
const std::u16string& GetTextOrEnglish(StringId id);
