// What only the Windows file makes sure of: while the temporary file is open nobody else can
// get at it by its name, so the file that replaces the target is the one this process wrote.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "model/file_io.h"

namespace {

namespace fs = std::filesystem;

TEST(TemporaryFileWindows, NoOtherOpenMoveOrRemoveReachesItWhileItIsOpen) {
  const fs::path folder = fs::temp_directory_path() / "temporary_file_windows";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path target = folder / "capture.png";
  TemporaryFile file = TemporaryFile::CreateBeside(target);
  ASSERT_TRUE(file.IsOpen());
  const std::vector<uint8_t> ours{1, 2, 3};
  ASSERT_TRUE(file.Write(ours));

  const std::wstring name = file.Path().wstring();
  const std::wstring elsewhere = (folder / "elsewhere.tmp").wstring();
  const HANDLE other = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(::MoveFileExW(name.c_str(), elsewhere.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(::DeleteFileW(name.c_str()));

  ASSERT_TRUE(file.ReplaceTarget(target));
  EXPECT_EQ(ReadFileBytes(target, 16).data, ours);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  fs::remove_all(folder);
}

}  // namespace
