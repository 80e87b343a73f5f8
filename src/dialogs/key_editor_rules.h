#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "i18n/string_ids.h"

// The portable rules of the key setting dialog and its four key-function editors
// (Parts 3.1 and 6.1): the result record, the basic editor's rows, the single-combination
// capture and code, and what the advanced and macro editors put into the record.

// What the dialog hands back: the key it edits, the chosen code (0 = nothing chosen, 15 =
// disabled) and the text of functions that carry one.
struct KeySettingResult {
  int32_t keyIndex = 0;
  uint32_t code = 0;
  std::array<char16_t, 260> text{};
};

inline constexpr uint32_t kDisabledKeyCode = 15;

// Basic editor: the rows in list order. A per-key row adds the key index << 16 to its code.
struct BasicFunction {
  StringId text;
  uint32_t code;
  bool perKey;
};
extern const std::array<BasicFunction, 25> kBasicFunctions;
// The code of a row for the key being edited; 0 for no row (index outside the table).
uint32_t BasicFunctionCode(int row, int keyIndex);

// Single-combination editor: the four modifier switches in the order of their buttons.
enum ComboModifier { kComboCtrl, kComboAlt, kComboShift, kComboWin, kComboModifierCount };
// Which switch a virtual-key code belongs to; -1 for a key that is no modifier.
int ComboModifierOfKey(uint32_t virtualKey);

// Flag bits of the hook's reports (the low-level keyboard event's flags).
inline constexpr uint32_t kHookFlagRelease = 0x80;

class SingleComboCapture {
 public:
  enum class Change { None, Modifier, Key };

  // One report of the hook (message 0x40A). A modifier flips its switch when it goes from
  // up to down; a held modifier's auto-repeat (a further press without a release between)
  // changes nothing. Any other key becomes the captured key, pressed or released.
  Change OnHookReport(uint32_t virtualKey, uint32_t flags);
  // The same, for a report that may be a key working the dialog rather than the combination:
  // Tab (it moves the focus) and any key while a button has the focus (Enter and Space press
  // it). Such a key changes nothing, but a modifier let go then counts as up again.
  Change OnHookReport(uint32_t virtualKey, uint32_t flags, bool buttonFocused);
  // A click on a modifier's button.
  void Toggle(ComboModifier modifier) { checked_[modifier] = !checked_[modifier]; }
  void SetChecked(ComboModifier modifier, bool checked) { checked_[modifier] = checked; }
  bool Checked(ComboModifier modifier) const { return checked_[modifier]; }
  uint8_t CapturedKey() const { return capturedKey_; }
  // Forgets which modifiers are held (capture was off, their releases went elsewhere).
  void ForgetHeldKeys() { held_ = {}; }
  // The key-action code of the switches and the captured key.
  uint32_t Code() const;

 private:
  std::array<bool, kComboModifierCount> checked_{};
  std::array<bool, kComboModifierCount> held_{};
  uint8_t capturedKey_ = 0;
};

// Advanced editor: row r's code for the key being edited (sound, program, file, folder).
uint32_t AdvancedRowCode(int row, int keyIndex);
struct AdvancedRowChoice {
  bool checked = false;
  std::u16string path;
};
// The first row, in row order, that is checked and has a path; -1 when there is none.
int AdvancedChosenRow(std::span<const AdvancedRowChoice> rows);
// Fills the record from the advanced rows: the row's code and its path (cut to 259
// characters), or code 0 and the text untouched when no row qualifies.
void FillAdvancedResult(KeySettingResult& result, std::span<const AdvancedRowChoice> rows);

// Fills the record from the macro editor's selection: code 0 without one, else code 8
// and the macro id in the text's first two units (the rest of the text stays as it was).
void FillMacroResult(KeySettingResult& result, std::optional<uint32_t> selectedMacroId);

// The text a caller receives with a code: the two id units for a macro code, else the
// text up to its terminator.
std::u16string ResultText(const KeySettingResult& result);
