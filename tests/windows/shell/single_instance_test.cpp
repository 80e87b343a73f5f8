#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/resource_ids.h"
#include "shell/config_app.h"
#include "shell/main_dlg.h"

// The hand-over to a running instance goes only to the program's own main window: windows
// of the same title shown by other programs (a look-alike, or a program file of the same
// name in another folder) neither take it nor keep the program from starting.
namespace {

namespace fs = std::filesystem;

fs::path ModuleFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

const fs::path kTests = ModuleFolder();
const fs::path kBin = kTests.parent_path() / "bin";
const fs::path kLookAlikeProgram = kTests / "look_alike_window.exe";

// A folder path as the programs name their own: with its trailing backslash.
std::wstring FolderText(const fs::path& folder) { return folder.wstring() + L"\\"; }

class Process {
 public:
  Process(const fs::path& program, const std::wstring& arguments = {}) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + program.wstring() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    const std::wstring folder = program.parent_path().wstring();
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                       &info_))
      CloseHandle(info_.hThread);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 1);
      WaitForSingleObject(info_.hProcess, 10000);  // its program file is free again
    }
    CloseHandle(info_.hProcess);
  }
  bool started() const { return info_.hProcess != nullptr; }
  DWORD id() const { return info_.dwProcessId; }
  bool Ended(DWORD patienceMs) const { return WaitForSingleObject(info_.hProcess, patienceMs) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_{};
};

// The window with the main-window title that a process shows, once it shows it; nothing
// when the process ends first.
HWND TitledWindowOf(const Process& process, DWORD patienceMs = 30000) {
  struct Search {
    DWORD process;
    HWND found;
  } search{process.id(), nullptr};
  for (DWORD waited = 0;; waited += 50) {
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto* search = reinterpret_cast<Search*>(context);
          wchar_t title[64] = {};
          GetWindowTextW(window, title, 64);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != search->process || std::wstring_view(title) != kMainWindowTitle) return TRUE;
          search->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found || waited >= patienceMs || process.Ended(50)) return search.found;
  }
}

// A window of the program's title in a program of its own; it reports how many hand-overs
// it was sent when it is closed.
class LookAlike {
 public:
  explicit LookAlike(const fs::path& program)
      : process_(program, L"\"" + std::wstring(kMainWindowTitle) + L"\""), window_(TitledWindowOf(process_)) {}
  HWND window() const { return window_; }
  // The hand-over messages it was sent; -1 when it did not end on WM_CLOSE.
  int CloseAndCountHandOvers() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    return process_.Ended(10000) ? static_cast<int>(process_.ExitCode()) : -1;
  }

 private:
  Process process_;
  HWND window_;
};

class SingleInstance : public ::testing::Test {
 protected:
  // Copies of the look-alike under the names and in the folders a case needs.
  static fs::path Place(const fs::path& relative) {
    const fs::path target = kTests / "single-instance" / relative;
    fs::create_directories(target.parent_path());
    EXPECT_TRUE(CopyFileW(kLookAlikeProgram.c_str(), target.c_str(), FALSE)) << target;
    return target;
  }
};

TEST_F(SingleInstance, OnlyTheProgramFileOfTheFolderIsARunningInstance) {
  const fs::path work = kTests / "single-instance";
  // The one that counts opens first, so that the others lie above it among the windows.
  LookAlike own(Place("Program/TavixZ38Config.exe"));
  LookAlike otherName(Place("Program/Other.exe"));
  LookAlike elsewhere(Place("Elsewhere/TavixZ38Config.exe"));
  LookAlike alone(Place("Third/Other.exe"));
  for (const LookAlike* lookAlike : {&own, &otherName, &elsewhere, &alone}) ASSERT_NE(lookAlike->window(), nullptr);

  std::wstring shouted = FolderText(work / "Program");
  std::transform(shouted.begin(), shouted.end(), shouted.begin(), [](wchar_t c) { return std::towupper(c); });
  const struct {
    const char* name;
    std::wstring folder;
    HWND expected;
  } cases[] = {
      {"its folder", FolderText(work / "Program"), own.window()},
      {"its folder in other case", shouted, own.window()},
      {"the same name elsewhere", FolderText(work / "Elsewhere"), elsewhere.window()},
      {"only another program file", FolderText(work / "Third"), nullptr},
      {"no program at all", FolderText(work / "Nowhere"), nullptr},
  };
  for (const auto& test : cases) EXPECT_EQ(FindRunningInstance(test.folder), test.expected) << test.name;
}

TEST_F(SingleInstance, LookAlikesNeitherStopTheStartNorTakeTheHandOver) {
  // A program of another name, and one of the program's name in another folder, both
  // showing the main-window title before the program starts.
  LookAlike lookAlike(kLookAlikeProgram);
  LookAlike sameName(Place("Elsewhere/TavixZ38Config.exe"));
  ASSERT_NE(lookAlike.window(), nullptr);
  ASSERT_NE(sameName.window(), nullptr);

  Process program(kBin / "TavixZ38Config.exe");
  ASSERT_TRUE(program.started());
  HWND window = TitledWindowOf(program);
  ASSERT_NE(window, nullptr) << "the program did not start: exit code " << program.ExitCode();
  // Its notification icon: changing nothing succeeds only for an icon the area holds.
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = kProgramIconResource;
  bool iconShown = false;
  for (int i = 0; i < 200 && !(iconShown = Shell_NotifyIconW(NIM_MODIFY, &icon)); ++i) Sleep(50);
  EXPECT_TRUE(iconShown);
  EXPECT_FALSE(IsWindowVisible(window));

  // A look-alike shown after the program's window lies above it; a second start, from the
  // program's path written in other case, still finds the program's window.
  LookAlike later(kLookAlikeProgram);
  ASSERT_NE(later.window(), nullptr);
  std::wstring shouted = (kBin / "TavixZ38Config.exe").wstring();
  std::transform(shouted.begin(), shouted.end(), shouted.begin(), [](wchar_t c) { return std::towupper(c); });
  Process second{fs::path(shouted)};
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(second.Ended(30000)) << "the second start did not end";
  EXPECT_EQ(second.ExitCode(), 0u);
  bool shown = false;
  for (int i = 0; i < 200 && !(shown = IsWindowVisible(window)); ++i) Sleep(50);
  EXPECT_TRUE(shown) << "the running program's window did not come up";
  EXPECT_FALSE(program.Ended(0));

  for (LookAlike* each : {&lookAlike, &sameName, &later}) EXPECT_EQ(each->CloseAndCountHandOvers(), 0);
  PostMessageW(window, kMessageExit, 0, 0);
  EXPECT_TRUE(program.Ended(10000));
}

}  // namespace
