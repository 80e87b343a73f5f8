#include "dialogs/key_editor_rules.h"

#include <cstring>

#include "model/key_codes.h"
#include "model/profile_blocks.h"

const std::array<BasicFunction, 25> kBasicFunctions = {{
    {StringId::str_close, 0x003D0400, false},          // Alt+F4
    {StringId::str_lock, 0x000F0800, false},           // Win+L
    {StringId::str_run, 0x00150800, false},            // Win+R
    {StringId::str_show, 0x00070800, false},           // Win+D
    {StringId::str_classic, 0x00100800, false},        // Win+M
    {StringId::str_allprogram, 0x00140800, false},     // Win+Q
    {StringId::str_screenzoomin, 0x00570800, false},   // Win+keypad plus
    {StringId::str_screenzoomout, 0x00560800, false},  // Win+keypad minus
    {StringId::str_find, 0x00090100, false},           // Ctrl+F
    {StringId::str_mouse_left, 0x00F00000, false},
    {StringId::str_mouse_right, 0x00F10000, false},
    {StringId::str_mouse_middle, 0x00F20000, false},
    {StringId::str_mouse_next, 0x00F30000, false},
    {StringId::str_mouse_pre, 0x00F40000, false},
    {StringId::str_players, 0x01830004, false},  // consumer usages, page 0x0C
    {StringId::str_play, 0x00CD0004, false},
    {StringId::str_stop, 0x00B70004, false},
    {StringId::str_pre, 0x00B60004, false},
    {StringId::str_next, 0x00B50004, false},
    {StringId::str_voldown, 0x00EA0004, false},
    {StringId::str_volup, 0x00E90004, false},
    {StringId::str_mute, 0x00E20004, false},
    {StringId::str_cutpic1, ProgramFunctionCode(kCaptureDesktop, 0), true},
    {StringId::str_cutpic2, ProgramFunctionCode(kCaptureWindow, 0), true},
    {StringId::str_cutpic3, ProgramFunctionCode(kCaptureRegion, 0), true},
}};

uint32_t BasicFunctionCode(int row, int keyIndex) {
  if (row < 0 || row >= static_cast<int>(kBasicFunctions.size())) return 0;
  const BasicFunction& function = kBasicFunctions[static_cast<std::size_t>(row)];
  return function.perKey ? function.code + (static_cast<uint32_t>(keyIndex) << 16) : function.code;
}

int ComboModifierOfKey(uint32_t virtualKey) {
  switch (virtualKey) {
    case 0x11:
    case 0xA2:
    case 0xA3:
      return kComboCtrl;
    case 0x12:
    case 0xA4:
    case 0xA5:
      return kComboAlt;
    case 0x10:
    case 0xA0:
    case 0xA1:
      return kComboShift;
    case 0x5B:
    case 0x5C:
      return kComboWin;
    default:
      return -1;
  }
}

SingleComboCapture::Change SingleComboCapture::OnHookReport(uint32_t virtualKey, uint32_t flags) {
  const int modifier = ComboModifierOfKey(virtualKey);
  if (modifier < 0) {
    capturedKey_ = static_cast<uint8_t>(virtualKey);
    return Change::Key;
  }
  // Held state per switch, not per key: left and right keys of one modifier (and the
  // left-hand report that comes before a right-hand key under some hosts) are one switch.
  const bool press = (flags & kHookFlagRelease) == 0;
  bool& held = held_[static_cast<std::size_t>(modifier)];
  if (!press) {
    held = false;
    return Change::None;
  }
  if (held) return Change::None;  // auto-repeat of a held modifier
  held = true;
  checked_[static_cast<std::size_t>(modifier)] = !checked_[static_cast<std::size_t>(modifier)];
  return Change::Modifier;
}

SingleComboCapture::Change SingleComboCapture::OnHookReport(uint32_t virtualKey, uint32_t flags,
                                                           bool buttonFocused) {
  constexpr uint32_t kTabKey = 0x09;
  if (!buttonFocused && virtualKey != kTabKey) return OnHookReport(virtualKey, flags);
  const int modifier = ComboModifierOfKey(virtualKey);
  if (modifier >= 0 && (flags & kHookFlagRelease) != 0) held_[static_cast<std::size_t>(modifier)] = false;
  return Change::None;
}

uint32_t SingleComboCapture::Code() const {
  uint32_t modifiers = 0;
  if (checked_[kComboCtrl]) modifiers |= kModifierCtrl;
  if (checked_[kComboShift]) modifiers |= kModifierShift;
  if (checked_[kComboAlt]) modifiers |= kModifierAlt;
  if (checked_[kComboWin]) modifiers |= kModifierWin;
  // The lone modifier of highest rank: Alt over Win over Ctrl over Shift.
  uint32_t loneUsage = 0;
  if (checked_[kComboAlt]) loneUsage = 0xE2;
  else if (checked_[kComboWin]) loneUsage = 0xE3;
  else if (checked_[kComboCtrl]) loneUsage = 0xE0;
  else if (checked_[kComboShift]) loneUsage = 0xE1;
  const uint32_t usage = capturedKey_ != 0 ? VirtualKeyToUsage(capturedKey_) : 0;
  if (modifiers != 0 && usage != 0) return (usage << 16) | (modifiers << 8);
  if (modifiers != 0) return loneUsage << 16;
  return usage << 16;
}

uint32_t AdvancedRowCode(int row, int keyIndex) {
  static constexpr ProgramFunction kRowFunctions[4] = {kPlaySound, kStartProgram, kOpenFile, kOpenFolder};
  if (row < 0 || row >= 4) return 0;
  return ProgramFunctionCode(kRowFunctions[row], keyIndex);
}

int AdvancedChosenRow(std::span<const AdvancedRowChoice> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].checked && !rows[i].path.empty()) return static_cast<int>(i);
  }
  return -1;
}

void FillAdvancedResult(KeySettingResult& result, std::span<const AdvancedRowChoice> rows) {
  const int row = AdvancedChosenRow(rows);
  if (row < 0) {
    result.code = 0;
    return;
  }
  result.code = AdvancedRowCode(row, result.keyIndex);
  WriteTextField(result.text, rows[static_cast<std::size_t>(row)].path);
}

void FillMacroResult(KeySettingResult& result, std::optional<uint32_t> selectedMacroId) {
  if (!selectedMacroId) {
    result.code = 0;
    return;
  }
  result.code = kNewMacroCode;
  std::memcpy(result.text.data(), &*selectedMacroId, sizeof(uint32_t));
}

std::u16string ResultText(const KeySettingResult& result) {
  if (IsMacroCode(result.code)) return std::u16string(result.text.data(), 2);
  return ReadTextField(result.text);
}
