#include "model/file_io.h"

#include <array>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

FileReadResult ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
  FileReadResult result;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    result.status = FileReadStatus::NotFound;
    return result;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file || std::filesystem::is_directory(status)) return result;
  result.data.resize(maxBytes);
  file.read(reinterpret_cast<char*>(result.data.data()), static_cast<std::streamsize>(maxBytes));
  if (file.bad()) {
    result.data.clear();
    return result;
  }
  result.data.resize(static_cast<std::size_t>(file.gcount()));
  result.status = FileReadStatus::Ok;
  return result;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> data) {
  TemporaryFile file = TemporaryFile::CreateBeside(path);
  return file.IsOpen() && file.Write(data) && file.ReplaceTarget(path);
}

bool CreateFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

TemporaryFile TemporaryFile::CreateBeside(const std::filesystem::path& target) {
  // 128 random bits: nobody can guess the name in time to put something there first.
  std::array<uint8_t, 16> random{};
  if (!FillWithSystemRandom(random)) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = "~";
  for (uint8_t byte : random) {
    name += kDigits[byte >> 4];
    name += kDigits[byte & 0x0F];
  }
  name += ".tmp";
  return CreateAt(target.parent_path() / name);
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, kNoHandle)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::move(other.path_);
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}
