// The temporary file of the portable build, where the tests run. POSIX has no rename or
// unlink through a descriptor, so both check first that the name still refers to the
// file this process created; the Windows build does both through its handle.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/file_io.h"

namespace {

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

bool NameRefersTo(const std::filesystem::path& path, int descriptor) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

TemporaryFile TemporaryFile::CreateAt(const std::filesystem::path& path) {
  // O_EXCL refuses every existing name, a link to nowhere included; O_NOFOLLOW says it twice.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return {};
  TemporaryFile file(path, descriptor);
  struct stat facts {};
  if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_nlink != 1) file.Discard();
  return file;
}

bool TemporaryFile::Write(std::span<const uint8_t> data) {
  if (!IsOpen()) return false;
  while (!data.empty()) {
    const ssize_t written = ::write(Descriptor(handle_), data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data = data.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

bool TemporaryFile::ReplaceTarget(const std::filesystem::path& target) {
  if (!IsOpen() || ::fsync(Descriptor(handle_)) != 0) return false;
  if (!NameRefersTo(path_, Descriptor(handle_)) || std::rename(path_.c_str(), target.c_str()) != 0) return false;
  ::close(Descriptor(handle_));
  handle_ = kNoHandle;
  return true;
}

void TemporaryFile::Discard() {
  if (!IsOpen()) return;
  if (NameRefersTo(path_, Descriptor(handle_))) ::unlink(path_.c_str());
  ::close(Descriptor(handle_));
  handle_ = kNoHandle;
}

bool FillWithSystemRandom(std::span<uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t got = ::getrandom(bytes.data(), bytes.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(got));
  }
  return true;
}
