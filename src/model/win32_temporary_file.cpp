#include <windows.h>

#include <ntsecapi.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "model/file_io.h"

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Largest piece one WriteFile or RtlGenRandom call takes.
constexpr std::size_t kLargestPiece = 1u << 30;

bool IsPlainFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION facts{};
  return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &facts) &&
         (facts.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
         facts.nNumberOfLinks == 1;
}

}  // namespace

TemporaryFile TemporaryFile::CreateAt(const std::filesystem::path& path) {
  // CREATE_NEW refuses every existing name, and FILE_FLAG_OPEN_REPARSE_POINT makes a link or
  // junction at the name the object itself, never a way to its target. No sharing: while
  // the handle is open nobody else can open, rename or delete the file, and this process
  // moves or removes it through the handle (hence DELETE), not by its name.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  TemporaryFile temporary(path, reinterpret_cast<std::intptr_t>(file));
  if (!IsPlainFile(file)) temporary.Discard();
  return temporary;
}

bool TemporaryFile::Write(std::span<const uint8_t> data) {
  if (!IsOpen()) return false;
  while (!data.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min(data.size(), kLargestPiece));
    DWORD written = 0;
    if (!::WriteFile(Handle(handle_), data.data(), piece, &written, nullptr) || written == 0) return false;
    data = data.subspan(written);
  }
  return true;
}

bool TemporaryFile::ReplaceTarget(const std::filesystem::path& target) {
  if (!IsOpen() || !::FlushFileBuffers(Handle(handle_))) return false;
  // The rename goes through the handle: it moves this file whatever its name has become.
  const std::wstring name = target.wstring();
  std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + (name.size() + 1) * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), rename->FileName);  // the buffer's zeros end it
  if (!::SetFileInformationByHandle(Handle(handle_), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))) {
    return false;
  }
  ::CloseHandle(Handle(handle_));
  handle_ = kNoHandle;
  return true;
}

void TemporaryFile::Discard() {
  if (!IsOpen()) return;
  FILE_DISPOSITION_INFO dispose{TRUE};
  ::SetFileInformationByHandle(Handle(handle_), FileDispositionInfo, &dispose, sizeof dispose);
  ::CloseHandle(Handle(handle_));
  handle_ = kNoHandle;
}

bool FillWithSystemRandom(std::span<uint8_t> bytes) {
  // The system's generator in advapi32, which the programs load for the registry anyway.
  while (!bytes.empty()) {
    const std::size_t piece = std::min(bytes.size(), kLargestPiece);
    if (!::RtlGenRandom(bytes.data(), static_cast<ULONG>(piece))) return false;
    bytes = bytes.subspan(piece);
  }
  return true;
}
