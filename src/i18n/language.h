#pragma once

#include <array>
#include <string>
#include <string_view>

#include "i18n/string_ids.h"
#include "i18n/xml_reader.h"

// One row of the language list.
struct LanguageRow {
  int index;                    // 1 to 12
  const char16_t* displayName;  // fixed English word shown in the list
  int listPicture;              // PNG resource of the list entry
  int flagPicture;              // bitmap resource of the flag
  const char16_t* file;         // relative to the program folder
};

inline constexpr int kLanguageCount = 12;
// A missing or invalid language index selects English, so the first start shows captions.
inline constexpr int kDefaultLanguageIndex = 2;

const std::array<LanguageRow, kLanguageCount>& LanguageTable();

// The row of a language index, nullptr outside 1 to 12.
const LanguageRow* FindLanguage(int index);

// The one markup document the language loader uses for the whole run.
CXmlReader& LanguageDocument();

// Fills the text table from a language file. False when the file cannot be read or is
// not well-formed; the text table is then unchanged.
bool LoadLanguageFile(std::u16string_view path);

// The text of one id as a loaded language document gives it: the child of the root's
// first "config" element, else of the "config" nested in it, and so on.
std::u16string LookUpText(CXmlReader& document, std::u16string_view id);

// The current language index (0 = none chosen).
int CurrentLanguageIndex();
void SetCurrentLanguageIndex(int index);

// programFolder ends with a backslash.
std::u16string LanguageSettingsPath(std::u16string_view programFolder);
std::u16string LanguageFilePath(std::u16string_view programFolder, int index);

// Reads the stored index ("0" when missing, 0 when not a number) and makes it current.
int ReadLanguageIndex(std::u16string_view programFolder);
// Stores the current index, creating the settings file if needed.
bool WriteLanguageIndex(std::u16string_view programFolder);

// Start-up: reads the index, falls back to English when it selects no row or its file
// does not load (the stored index is left as it is), and loads that language's file.
// Returns the index now current.
int LoadStartupLanguage(std::u16string_view programFolder);

// The text of one id in the language stored in a program folder's settings file, read
// straight from that language's file; the text table is not touched (the capture tool keeps
// none). English when no language is stored or its file does not load; the English fallback
// text when the file has no text for the id.
std::u16string ReadStoredLanguageText(std::u16string_view programFolder, StringId id);

// Decimal conversion of the settings value: leading white space and sign allowed,
// digits up to the first other character; text that is not a number gives 0.
int ParseDecimal(std::u16string_view text);
