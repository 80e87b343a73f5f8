#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

// Fixed-size blocks of a profile, stored byte for byte (little-endian) in the registry,
// in profile files and in device frames.
static_assert(std::endian::native == std::endian::little, "stored blocks are copied as they lie in memory");

inline constexpr int kKeyPositionCount = 160;
inline constexpr int kProfileCount = 5;
inline constexpr int kMacroUseEntryCount = 30;
inline constexpr std::size_t kTextFieldUnits = 260;  // 259 characters and the terminator

// One key-action code per key position.
using KeyMap = std::array<uint32_t, kKeyPositionCount>;
static_assert(sizeof(KeyMap) == 640);

// Per key: the text of a type-3 function, or (type 8) the macro id in the first word.
struct AuxiliaryRecord {
  std::array<char16_t, kTextFieldUnits> text;
};
static_assert(sizeof(AuxiliaryRecord) == 520);
using AuxiliaryRecords = std::array<AuxiliaryRecord, kKeyPositionCount>;
static_assert(sizeof(AuxiliaryRecords) == 83200);

struct MacroUseEntry {
  uint32_t macroId;  // 0 = free entry
  int32_t keyCount;  // keys of this profile that use the macro
};
static_assert(sizeof(MacroUseEntry) == 8);
using MacroUseTable = std::array<MacroUseEntry, kMacroUseEntryCount>;
static_assert(sizeof(MacroUseTable) == 240);

inline constexpr uint32_t kSettingsFixedValue = 1000;

struct SettingsRecord {
  uint32_t fixedValue;
  std::array<char16_t, kTextFieldUnits> profileText;
  uint32_t red;
  uint32_t green;
  uint32_t blue;
  uint32_t lightingMode;  // 0 to 4
};
static_assert(sizeof(SettingsRecord) == 540);
static_assert(offsetof(SettingsRecord, profileText) == 4);
static_assert(offsetof(SettingsRecord, red) == 524);
static_assert(offsetof(SettingsRecord, green) == 528);
static_assert(offsetof(SettingsRecord, blue) == 532);
static_assert(offsetof(SettingsRecord, lightingMode) == 536);

struct ProgramLink {
  uint32_t linkOn;  // 1: switch to this profile when the program comes to the foreground
  std::array<char16_t, kTextFieldUnits> program;
};
static_assert(sizeof(ProgramLink) == 524);
using ProgramLinkTable = std::array<ProgramLink, kProfileCount>;
static_assert(sizeof(ProgramLinkTable) == 2620);

// The current-profile buffers: everything that is written into the keyboard.
struct ProfileBuffers {
  KeyMap keyMap;
  AuxiliaryRecords auxiliary;
  MacroUseTable macroUse;
  SettingsRecord settings;
};

// Profile file layout: the four blocks in this order, no header.
inline constexpr std::size_t kProfileFileKeyMapOffset = 0;
inline constexpr std::size_t kProfileFileAuxiliaryOffset = 640;
inline constexpr std::size_t kProfileFileMacroUseOffset = 83840;
inline constexpr std::size_t kProfileFileSettingsOffset = 84080;
inline constexpr std::size_t kProfileFileSize = 84620;

// A text kept in a fixed field: read up to the terminator or the field's end, never past it.
template <std::size_t N>
std::u16string ReadTextField(const std::array<char16_t, N>& field) {
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return std::u16string(field.data(), length);
}

// Stores a text cut to N - 1 units; the rest of the field is zeroed.
template <std::size_t N>
void WriteTextField(std::array<char16_t, N>& field, std::u16string_view text) {
  field.fill(0);
  const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field.data(), text.data(), length * sizeof(char16_t));
}

// The macro id kept in the first word of a type-8 key's auxiliary record.
inline uint32_t AuxiliaryMacroId(const AuxiliaryRecord& record) {
  uint32_t id;
  std::memcpy(&id, record.text.data(), sizeof id);
  return id;
}

inline void SetAuxiliaryMacroId(AuxiliaryRecord& record, uint32_t id) {
  std::memcpy(record.text.data(), &id, sizeof id);
}

// The backlight of a new, repaired or reset profile: RGB(199, 47, 229), quick breathing.
inline constexpr uint32_t kDefaultRed = 199;
inline constexpr uint32_t kDefaultGreen = 47;
inline constexpr uint32_t kDefaultBlue = 229;
inline constexpr uint32_t kDefaultLightingMode = 2;
inline constexpr uint32_t kMaxColourComponent = 255;
inline constexpr uint32_t kMaxLightingMode = 4;

inline void SetDefaultLighting(SettingsRecord& settings) {
  settings.red = kDefaultRed;
  settings.green = kDefaultGreen;
  settings.blue = kDefaultBlue;
  settings.lightingMode = kDefaultLightingMode;
}

// Stored lighting fields may come from a damaged file or an import: a component above 255
// becomes 255 and a mode above 4 becomes 4, so the keyboard gets what the page shows.
inline void LimitLightingFields(SettingsRecord& settings) {
  for (uint32_t* component : {&settings.red, &settings.green, &settings.blue}) {
    if (*component > kMaxColourComponent) *component = kMaxColourComponent;
  }
  if (settings.lightingMode > kMaxLightingMode) settings.lightingMode = kMaxLightingMode;
}

// A settings record as created or repaired: fixed value 1000, an empty text and the
// default backlight (a zero record would switch the backlight off at the first apply).
inline SettingsRecord DefaultSettingsRecord() {
  SettingsRecord settings{};
  settings.fixedValue = kSettingsFixedValue;
  SetDefaultLighting(settings);
  return settings;
}
