#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "model/key_codes.h"
#include "model/profile_blocks.h"

// The real TavixZ38Config.exe started on clean stored data: the data side of start-up
// from end to end, checked in the registry and the profile files it leaves.
namespace {

namespace fs = std::filesystem;

fs::path ModuleFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

const fs::path kBin = ModuleFolder().parent_path() / "bin";

std::vector<uint8_t> ReadValue(const wchar_t* key, const wchar_t* name, DWORD* type = nullptr) {
  HKEY opened;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  DWORD size = 0;
  DWORD valueType = 0;
  std::vector<uint8_t> data;
  if (RegQueryValueExW(opened, name, nullptr, &valueType, nullptr, &size) == ERROR_SUCCESS) {
    data.resize(size);
    RegQueryValueExW(opened, name, nullptr, &valueType, data.data(), &size);
  }
  RegCloseKey(opened);
  if (type) *type = valueType;
  return data;
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class RunningProgram {
 public:
  RunningProgram() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + (kBin / "TavixZ38Config.exe").wstring() + L"\"";
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, kBin.c_str(), &startup,
                              &process_);
  }
  ~RunningProgram() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
  bool started() const { return started_; }
  HANDLE process() const { return process_.hProcess; }

  HWND WaitForMainWindow() {
    for (int i = 0; i < 300; ++i) {
      if (HWND window = FindWindowW(nullptr, L"Tavix Z38 Keybord Driver Program")) return window;
      if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT) return nullptr;
    }
    return nullptr;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

// The window takes its title before it prepares the profiles: wait for what it writes last.
bool WaitForProfileFiles() {
  for (int i = 0; i < 200; ++i) {
    if (fs::exists(kBin / "profile" / "5.cfg") && fs::file_size(kBin / "profile" / "5.cfg") == 84620) return true;
    Sleep(50);
  }
  return false;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\TAVIX");
    fs::remove_all(kBin / "profile");
  }
};

TEST_F(Startup, CleanFirstStartCreatesProfilesAndFiles) {
  RunningProgram program;
  ASSERT_TRUE(program.started());
  HWND window = program.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForProfileFiles());

  const KeyMap factory = BuildFactoryKeyMap();
  const auto* factoryBytes = reinterpret_cast<const uint8_t*>(factory.data());
  for (int profile = 0; profile < 5; ++profile) {
    const std::wstring key = L"Software\\TAVIX\\Z38\\Profile\\" + std::to_wstring(profile);
    DWORD type = 0;
    const auto matrix = ReadValue(key.c_str(), L"Matrix", &type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(matrix, std::vector<uint8_t>(factoryBytes, factoryBytes + 640)) << profile;
    std::vector<uint8_t> image = matrix;
    for (const wchar_t* name : {L"AuxInfo", L"MacroUseCount", L"ConfigInfo"}) {
      const auto value = ReadValue(key.c_str(), name);
      image.insert(image.end(), value.begin(), value.end());
    }
    const auto file = ReadFile(kBin / "profile" / (std::to_string(profile + 1) + ".cfg"));
    EXPECT_EQ(file.size(), 84620u) << profile;
    EXPECT_EQ(file, image) << profile;
    EXPECT_EQ(image[kProfileFileSettingsOffset], 0xE8);  // fixed value 1000
    EXPECT_EQ(image[kProfileFileSettingsOffset + 1], 0x03);
  }
  EXPECT_EQ(ReadValue(L"Software\\TAVIX\\Z61", L"nCurFile"), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(ReadValue(L"Software\\TAVIX\\Z61", L"ProCfg"), std::vector<uint8_t>(2620, 0));

  // Message 0x700 from another process ends the program.
  PostMessageW(window, 0x700, 0, 0);
  EXPECT_EQ(WaitForSingleObject(program.process(), 10000), WAIT_OBJECT_0);
}

TEST_F(Startup, ProfileFileWinsOverTheRegistryAndCloseEnds) {
  // A profile file left from an earlier installation, no registry data at all.
  fs::create_directories(kBin / "profile");
  std::vector<uint8_t> file(84620, 0);
  file[0] = 0x0F;                                // position 0 disabled
  file[kProfileFileSettingsOffset + 536] = 3;    // lighting mode
  std::ofstream(kBin / "profile" / "3.cfg", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                      static_cast<std::streamsize>(file.size()));
  RunningProgram program;
  HWND window = program.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForProfileFiles());
  const auto matrix = ReadValue(L"Software\\TAVIX\\Z38\\Profile\\2", L"Matrix");
  ASSERT_EQ(matrix.size(), 640u);
  EXPECT_EQ(matrix[0], 0x0F);
  EXPECT_EQ(ReadValue(L"Software\\TAVIX\\Z38\\Profile\\2", L"ConfigInfo")[536], 3);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(program.process(), 10000), WAIT_OBJECT_0);
}

}  // namespace
