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

// Writes the whole file or nothing: a temporary file in the same folder replaces the
// target only once it is complete, so a crash or a full disk leaves the old file.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> data);

// Creates a folder and its parents; an existing folder is no error.
bool CreateFolder(const std::filesystem::path& path);

// Platform: replaces target by source in one step (rename over an existing file).
bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target);
