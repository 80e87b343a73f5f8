#include "model/file_io.h"

#include <fstream>
#include <system_error>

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
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    file.flush();
    if (!file) {
      file.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  if (!MoveFileOver(temporary, path)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool CreateFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}
