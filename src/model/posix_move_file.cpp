#include <cstdio>

#include "model/file_io.h"

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
  return std::rename(source.c_str(), target.c_str()) == 0;
}
