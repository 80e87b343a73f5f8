#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "model/profile_blocks.h"

// The configuration backup file: seven blocks back to back, no header, little-endian.
inline constexpr std::size_t kBackupKeyMapOffset = 0;
inline constexpr std::size_t kBackupAuxiliaryOffset = 640;
inline constexpr std::size_t kBackupLanguageOffset = 83840;
inline constexpr std::size_t kBackupProgramLinksOffset = 83844;
inline constexpr std::size_t kBackupMacroUseOffset = 86464;
inline constexpr std::size_t kBackupSettingsOffset = 86704;
inline constexpr std::size_t kBackupReservedOffset = 87244;
inline constexpr std::size_t kBackupReservedSize = 121920;
inline constexpr std::size_t kBackupFileSize = 209164;
static_assert(kBackupReservedOffset + kBackupReservedSize == kBackupFileSize);

// Kept by the program for this file only; nothing else reads or writes it.
using BackupReservedBlock = std::array<uint8_t, kBackupReservedSize>;

// Everything a backup file holds. About 200 KB: keep it on the heap.
struct BackupData {
  KeyMap keyMap{};
  AuxiliaryRecords auxiliary{};
  int32_t languageIndex = 0;
  ProgramLinkTable programLinks{};
  MacroUseTable macroUse{};
  SettingsRecord settings{};
  BackupReservedBlock reserved{};
};

std::vector<uint8_t> BuildBackupFile(const BackupData& data);

enum class BackupReadStatus {
  Ok,
  // Every backup the program writes has exactly kBackupFileSize bytes; anything else is
  // some other file and is not taken.
  WrongLength,
};

struct BackupReadResult {
  BackupReadStatus status = BackupReadStatus::WrongLength;
  // Fields that had to be mended: unterminated texts, lighting values out of range.
  int repairedFields = 0;
};

// Reads a backup into out and makes it safe to use: every 260-unit text ends in a
// terminator, and the lighting fields are limited as the lighting page limits them.
// out is only written when the status is Ok.
BackupReadResult ParseBackupFile(std::span<const uint8_t> bytes, BackupData& out);

// Lighting limits shared with the lighting page: components above 255 become 255, a mode
// above 4 becomes 4. Returns the number of fields changed.
int ClampLightingFields(SettingsRecord& settings);

// Writes the file whole or not at all: an existing file stays as it was when writing fails.
bool SaveBackupFile(const std::filesystem::path& path, const BackupData& data);

enum class BackupLoadStatus { Ok, Unreadable, WrongLength };

// Reads and checks a backup file (ParseBackupFile); out is only written when Ok.
BackupLoadStatus LoadBackupFile(const std::filesystem::path& path, BackupData& out);
