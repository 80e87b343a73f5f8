#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "model/profile_blocks.h"

// Key-action code: b0 type, b1 modifier bits, b2 code byte, b3 extra byte.
inline constexpr uint8_t ActionType(uint32_t code) { return code & 0xFF; }
inline constexpr uint8_t ActionModifiers(uint32_t code) { return (code >> 8) & 0xFF; }
inline constexpr uint8_t ActionCodeByte(uint32_t code) { return (code >> 16) & 0xFF; }
inline constexpr uint8_t ActionExtraByte(uint32_t code) { return (code >> 24) & 0xFF; }

enum ActionTypes : uint8_t {
  kActionKey = 0,
  kActionProgramFunction = 3,
  kActionConsumer = 4,
  kActionMacro = 8,
  kActionDisabled = 15,
};

enum ModifierBits : uint8_t {
  kModifierCtrl = 1,
  kModifierShift = 2,
  kModifierAlt = 4,
  kModifierWin = 8,
};

// Type-0 code bytes that stand for mouse buttons.
enum MouseCodeBytes : uint8_t {
  kMouseLeft = 0xF0,
  kMouseRight = 0xF1,
  kMouseMiddle = 0xF2,
  kMouseNext = 0xF3,
  kMousePrevious = 0xF4,
};

// Type-3 functions: b3 = 0xC0 + n.
enum ProgramFunction : uint8_t {
  kCaptureDesktop = 1,
  kCaptureWindow = 2,
  kCaptureRegion = 3,
  kPlaySound = 4,
  kOpenFile = 5,
  kOpenFolder = 6,
  kStartProgram = 7,
  kOpenWebAddress = 8,
};

inline constexpr uint32_t ProgramFunctionCode(ProgramFunction function, int position) {
  return 0xC0000003u + (static_cast<uint32_t>(function) << 24) + (static_cast<uint32_t>(position) << 16);
}

// The five G functions G1 to G5; never translated, never a macro.
inline constexpr std::array<uint32_t, 5> kGFunctionCodes = {0x40150008, 0x40160008, 0x40170008, 0x40180008,
                                                            0x40190008};
inline constexpr bool IsGFunction(uint32_t code) {
  for (uint32_t g : kGFunctionCodes) {
    if (g == code) return true;
  }
  return false;
}
// A type-8 code that refers to a macro through the key's auxiliary record.
inline constexpr bool IsMacroCode(uint32_t code) { return ActionType(code) == kActionMacro && !IsGFunction(code); }
inline constexpr uint32_t kNewMacroCode = 0x00000008;
inline constexpr uint32_t MacroSlotCode(int slot) { return 0xFF000008u + (static_cast<uint32_t>(slot + 1) << 16); }

// The keys drawn on the keyboard picture, in button order (row by row, left to right).
struct PictureKey {
  std::u16string_view name;
  int position;
};
inline constexpr int kPictureKeyCount = 104;
extern const std::array<PictureKey, kPictureKeyCount> kPictureKeys;

// G1 to G5 by key position.
inline constexpr std::array<int, 5> kGKeyPositions = {19, 139, 3, 21, 5};

// The factory key map: what every position does when nothing has been changed.
KeyMap BuildFactoryKeyMap();

struct UsagePair {
  uint8_t usage;
  uint8_t virtualKey;
};
extern const std::array<UsagePair, 104> kUsageTable;

// First matching pair of the usage table; 0 when there is none.
uint8_t UsageToVirtualKey(uint8_t usage);
uint8_t VirtualKeyToUsage(uint8_t virtualKey);

// The name shown for a virtual-key code (fixed names, else the layout's character).
std::u16string GetKeyDisplayName(uint8_t virtualKey);

// The name of a macro event's key; only the low 8 bits of the value count.
std::u16string_view GetMacroKeyName(uint32_t value);

// Looks up a macro's name by id; the empty text when there is no such macro.
using MacroNameLookup = std::function<std::u16string(uint32_t macroId)>;

// The display text of the code at a position of a profile; empty for positions >= 160.
std::u16string GetActionText(int position, const KeyMap& keyMap, const AuxiliaryRecords& auxiliary,
                             const MacroNameLookup& macroName);

// Platform: the character the current keyboard layout gives for the key with no
// modifier held, or 0. Windows asks the layout; the portable build uses a US layout.
char16_t KeyboardLayoutCharacter(uint8_t virtualKey);
