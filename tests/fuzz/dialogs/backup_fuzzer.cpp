// Arbitrary bytes as a backup file picked for import. Nothing may read past a block, and
// whatever is taken must come out with every text terminated and the lighting in range.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dialogs/backup_file.h"

namespace {

template <std::size_t N>
bool Terminated(const std::array<char16_t, N>& field) {
  return field[N - 1] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto backup = std::make_unique<BackupData>();
  // Short inputs stand for part of a full-size file (zeros around them), so that the checks
  // behind the length test get exercised: 'F' places the rest of the input at the start
  // (key map, key texts), 'T' so that it ends where the settings record ends (key texts,
  // program links, macro use table, settings).
  static auto padded = std::make_unique<std::array<uint8_t, kBackupFileSize>>();
  std::span<const uint8_t> bytes(data, size);
  std::size_t start = 0;
  std::size_t copied = 0;
  if (size > 0 && (data[0] == 'F' || data[0] == 'T')) {
    copied = std::min(size - 1, kBackupReservedOffset);
    start = data[0] == 'F' ? 0 : kBackupReservedOffset - copied;
    std::memcpy(padded->data() + start, data + 1, copied);
    bytes = std::span<const uint8_t>(padded->data(), padded->size());
  }
  const BackupReadResult result = ParseBackupFile(bytes, *backup);
  std::memset(padded->data() + start, 0, copied);
  if (result.status != BackupReadStatus::Ok) return 0;
  for (const AuxiliaryRecord& record : backup->auxiliary) {
    if (!Terminated(record.text)) std::abort();
  }
  for (const ProgramLink& link : backup->programLinks) {
    if (!Terminated(link.program)) std::abort();
  }
  if (!Terminated(backup->settings.profileText)) std::abort();
  if (backup->settings.red > 255 || backup->settings.green > 255 || backup->settings.blue > 255 ||
      backup->settings.lightingMode > 4) {
    std::abort();
  }
  return 0;
}
