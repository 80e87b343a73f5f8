#include "dialogs/backup_file.h"

#include <cstring>

#include "model/file_io.h"

namespace {

static_assert(sizeof(KeyMap) == kBackupAuxiliaryOffset - kBackupKeyMapOffset);
static_assert(sizeof(AuxiliaryRecords) == kBackupLanguageOffset - kBackupAuxiliaryOffset);
static_assert(sizeof(int32_t) == kBackupProgramLinksOffset - kBackupLanguageOffset);
static_assert(sizeof(ProgramLinkTable) == kBackupMacroUseOffset - kBackupProgramLinksOffset);
static_assert(sizeof(MacroUseTable) == kBackupSettingsOffset - kBackupMacroUseOffset);
static_assert(sizeof(SettingsRecord) == kBackupReservedOffset - kBackupSettingsOffset);

// Each block as it lies in memory, with its place in the file.
template <typename Data, typename Visit>
void ForEachBlock(Data& data, Visit visit) {
  visit(kBackupKeyMapOffset, &data.keyMap, sizeof data.keyMap);
  visit(kBackupAuxiliaryOffset, &data.auxiliary, sizeof data.auxiliary);
  visit(kBackupLanguageOffset, &data.languageIndex, sizeof data.languageIndex);
  visit(kBackupProgramLinksOffset, &data.programLinks, sizeof data.programLinks);
  visit(kBackupMacroUseOffset, &data.macroUse, sizeof data.macroUse);
  visit(kBackupSettingsOffset, &data.settings, sizeof data.settings);
  visit(kBackupReservedOffset, &data.reserved, sizeof data.reserved);
}

template <std::size_t N>
int Terminate(std::array<char16_t, N>& field) {
  if (field[N - 1] == 0) return 0;
  field[N - 1] = 0;
  return 1;
}

}  // namespace

int ClampLightingFields(SettingsRecord& settings) {
  int changed = 0;
  for (uint32_t* component : {&settings.red, &settings.green, &settings.blue}) {
    if (*component > 255) {
      *component = 255;
      ++changed;
    }
  }
  if (settings.lightingMode > 4) {
    settings.lightingMode = 4;
    ++changed;
  }
  return changed;
}

std::vector<uint8_t> BuildBackupFile(const BackupData& data) {
  std::vector<uint8_t> bytes(kBackupFileSize);
  ForEachBlock(data, [&](std::size_t offset, const void* block, std::size_t size) {
    std::memcpy(bytes.data() + offset, block, size);
  });
  return bytes;
}

BackupReadResult ParseBackupFile(std::span<const uint8_t> bytes, BackupData& out) {
  BackupReadResult result;
  if (bytes.size() != kBackupFileSize) return result;
  ForEachBlock(out, [&](std::size_t offset, void* block, std::size_t size) {
    std::memcpy(block, bytes.data() + offset, size);
  });
  result.status = BackupReadStatus::Ok;
  // A key's record may hold a macro id instead of a text; its last unit is zero either way.
  for (AuxiliaryRecord& record : out.auxiliary) result.repairedFields += Terminate(record.text);
  for (ProgramLink& link : out.programLinks) result.repairedFields += Terminate(link.program);
  result.repairedFields += Terminate(out.settings.profileText);
  result.repairedFields += ClampLightingFields(out.settings);
  return result;
}

bool SaveBackupFile(const std::filesystem::path& path, const BackupData& data) {
  return WriteFileAtomically(path, BuildBackupFile(data));
}

BackupLoadStatus LoadBackupFile(const std::filesystem::path& path, BackupData& out) {
  // One byte more than a backup holds, so that a longer file shows.
  const FileReadResult file = ReadFileBytes(path, kBackupFileSize + 1);
  if (file.status != FileReadStatus::Ok) return BackupLoadStatus::Unreadable;
  if (ParseBackupFile(file.data, out).status != BackupReadStatus::Ok) return BackupLoadStatus::WrongLength;
  return BackupLoadStatus::Ok;
}
