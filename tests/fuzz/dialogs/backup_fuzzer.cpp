// Arbitrary bytes as a backup file picked for import. Nothing may read past a block, and
// whatever is taken must come out with every text terminated and the lighting in range.
#include <cstdlib>
#include <memory>

#include "dialogs/backup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto backup = std::make_unique<BackupData>();
  std::span<const uint8_t> bytes(data, size);
  // Short inputs stand for the start of a full-size file, so the checks get exercised.
  std::vector<uint8_t> padded;
  if (size > 0 && data[0] == 'F') {
    padded.assign(kBackupFileSize, 0);
    std::copy(data + 1, data + std::min(size, kBackupFileSize + 1), padded.begin());
    bytes = padded;
  }
  const BackupReadResult result = ParseBackupFile(bytes, *backup);
  if (result.status != BackupReadStatus::Ok) return 0;
  for (const AuxiliaryRecord& record : backup->auxiliary) {
    if (ReadTextField(record.text).size() >= kTextFieldUnits) std::abort();
  }
  for (const ProgramLink& link : backup->programLinks) {
    if (ReadTextField(link.program).size() >= kTextFieldUnits) std::abort();
  }
  if (ReadTextField(backup->settings.profileText).size() >= kTextFieldUnits) std::abort();
  if (backup->settings.red > 255 || backup->settings.green > 255 || backup->settings.blue > 255 ||
      backup->settings.lightingMode > 4) {
    std::abort();
  }
  // Writing it back gives a file of the same layout.
  if (BuildBackupFile(*backup).size() != kBackupFileSize) std::abort();
  return 0;
}
