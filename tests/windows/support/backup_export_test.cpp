// An export killed at any moment leaves the old backup or the new one, never a cut file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

#include "dialogs/backup_file.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kStartedEvent = L"TavixBackupWriterStarted";

std::vector<uint8_t> BackupOf(uint8_t fill) {
  auto data = std::make_unique<BackupData>();
  data->keyMap.fill(fill * 0x01010101u);
  data->reserved.fill(fill);
  return BuildBackupFile(*data);
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The writer, started by the test below as a second process: exports two backups in turn
// until it is killed.
TEST(BackupWriterProcess, WritesUntilKilled) {
  wchar_t target[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"TAVIX_BACKUP_TARGET", target, MAX_PATH) == 0) GTEST_SKIP() << "run by the kill test";
  auto first = std::make_unique<BackupData>();
  auto second = std::make_unique<BackupData>();
  first->keyMap.fill(0x01010101u);
  first->reserved.fill(1);
  second->keyMap.fill(0x02020202u);
  second->reserved.fill(2);
  HANDLE started = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, kStartedEvent);
  for (int i = 0; i < 100000; ++i) {
    SaveBackupFile(fs::path(target), i % 2 ? *second : *first);
    if (i == 0 && started != nullptr) ::SetEvent(started);
  }
}

TEST(BackupExport, AKilledWriterLeavesTheOldFileOrTheNewOne) {
  const fs::path folder = test::TempFolder(L"tavix_backup_kill");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path target = folder / "backup.cfg";
  const std::vector<uint8_t> old = BackupOf(9);
  {
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
  }
  const std::vector<uint8_t> first = BackupOf(1);
  const std::vector<uint8_t> second = BackupOf(2);

  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = std::wstring(L"\"") + self + L"\" --gtest_filter=BackupWriterProcess.*";
  ::SetEnvironmentVariableW(L"TAVIX_BACKUP_TARGET", target.wstring().c_str());
  HANDLE started = ::CreateEventW(nullptr, TRUE, FALSE, kStartedEvent);
  std::mt19937 random(20240613);
  int sawOld = 0;
  int sawNew = 0;
  constexpr int kRuns = 12;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    ::ResetEvent(started);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = command;
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &process));
    // Half the runs are killed before the first write is complete, half in the middle.
    if (run % 2 == 1) ::WaitForSingleObject(started, 10000);
    ::Sleep(std::uniform_int_distribution<DWORD>(0, 40)(random));
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);

    const std::vector<uint8_t> now = FileBytes(target);
    ASSERT_EQ(now.size(), kBackupFileSize);
    const bool isOld = now == old;
    const bool isNew = now == first || now == second;
    EXPECT_TRUE(isOld || isNew);
    sawOld += isOld;
    sawNew += isNew;
  }
  ::SetEnvironmentVariableW(L"TAVIX_BACKUP_TARGET", nullptr);
  ::CloseHandle(started);
  // The writer really was interrupted while writing.
  EXPECT_GT(sawNew, 0);
  std::printf("kill runs: %d old file, %d new file\n", sawOld, sawNew);
  fs::remove_all(folder);
}

}  // namespace
