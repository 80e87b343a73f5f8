#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

enum class FileReadStatus { Ok, NotFound, Failed };

struct FileReadResult {
  FileReadStatus status = FileReadStatus::Failed;
  std::vector<uint8_t> data;
};

// Reads at most maxBytes from the start of a file.
FileReadResult ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

// Writes the whole file or nothing: a TemporaryFile beside the target replaces it only once
// it is complete, so a crash or a full disk leaves the old file.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> data);

// Creates a folder and its parents; an existing folder is no error.
bool CreateFolder(const std::filesystem::path& path);

// The one way the programs make a file that is to replace another. The user may pick a
// folder that other users can write into, and the configuration program runs with
// administrator rights, so nothing found at the temporary name may be used: the file is
// created new (an existing file or link at the name makes creation fail, it is never
// opened or followed), its name is drawn from the system's cryptographic random source,
// and it is moved and removed only as the file this process created, not as whatever
// someone may have put at its name in between.
class TemporaryFile {
 public:
  // A new file in target's folder under an unpredictable name; closed when that failed.
  static TemporaryFile CreateBeside(const std::filesystem::path& target);
  // A new file at exactly this name; closed when anything is there already.
  static TemporaryFile CreateAt(const std::filesystem::path& path);

  TemporaryFile() = default;
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Removes the file unless it replaced its target.
  ~TemporaryFile() { Discard(); }

  bool IsOpen() const { return handle_ != kNoHandle; }
  const std::filesystem::path& Path() const { return path_; }

  bool Write(std::span<const uint8_t> data);
  // Puts the complete file on disk and in target's place in one step, replacing what is
  // there. Afterwards the file is closed and no longer this object's to remove; on failure
  // it stays open and the target as it was.
  bool ReplaceTarget(const std::filesystem::path& target);
  // Closes and removes the file, as long as its name still refers to it.
  void Discard();

 private:
  // A file descriptor natively, a HANDLE on Windows; both use -1 for none.
  static constexpr std::intptr_t kNoHandle = -1;

  TemporaryFile(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

  std::filesystem::path path_;
  std::intptr_t handle_ = kNoHandle;
};

// Platform: fills bytes from the system's cryptographic random source.
bool FillWithSystemRandom(std::span<uint8_t> bytes);
