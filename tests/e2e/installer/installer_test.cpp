#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <taskschd.h>
#include <winioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "kvdrvx_control.h"

// The setup program in a Wine prefix of its own, used as a user or an administrator's
// script uses it: silent install, the installed program started and ended, a reinstall
// over the running program, and uninstalling with and without the user's data; an install
// outside Program Files, the protection setup gives it, and the folders it refuses there.
// The setup's path comes in TAVIX_SETUP; its staged files lie beside it in stage/.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr UINT kMessageExit = 0x700;
constexpr wchar_t kMainWindowTitle[] = L"Tavix Z38 Keybord Driver Program";
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TavixZ38Config";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"TavixZ38Config";
constexpr wchar_t kTaskName[] = L"Tavix Z38 Keyboard";
constexpr wchar_t kDataKey[] = L"Software\\TAVIX";
constexpr wchar_t kMacroKey[] = L"Software\\TAVIX\\Z38\\Macro";
constexpr wchar_t kDriverService[] = L"kvdrvx";
constexpr wchar_t kVersion[] = TAVIX_VERSION;

fs::path SetupProgram() {
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(L"TAVIX_SETUP", path, MAX_PATH);
  return path;
}
const fs::path kStage = SetupProgram().parent_path() / "stage";

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  CoTaskMemFree(path);
  return result;
}
const fs::path kInstallFolder = KnownFolder(FOLDERID_ProgramFiles) / "Tavix Z38";
const fs::path kProgram = kInstallFolder / "TavixZ38Config.exe";
const fs::path kShortcutFolder = KnownFolder(FOLDERID_CommonPrograms) / "Tavix Z38";
const fs::path kDriverFile = KnownFolder(FOLDERID_System) / "drivers" / "kvdrvx.sys";

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file the setup installs, relative to the program folder.
std::vector<fs::path> StagedFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kStage / "files"))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), kStage / "files"));
  return files;
}

bool HasDriver() { return fs::exists(kStage / "driver" / "kvdrvx.sys"); }

std::wstring ReadString(const wchar_t* key, const wchar_t* name) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return {};
  return value;
}

bool KeyExists(const wchar_t* key) {
  HKEY opened;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

bool ValueExists(const wchar_t* key, const wchar_t* name) {
  return RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The images of the processes still running in a job.
std::wstring RunningImages(HANDLE job) {
  struct {
    JOBOBJECT_BASIC_PROCESS_ID_LIST list;
    ULONG_PTR more[63];
  } ids{};
  ids.list.NumberOfAssignedProcesses = 64;
  std::wstring images;
  if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr)) return images;
  for (DWORD i = 0; i < ids.list.NumberOfProcessIdsInList; ++i) {
    wchar_t path[MAX_PATH] = L"?";
    DWORD size = MAX_PATH;
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                     static_cast<DWORD>(ids.list.ProcessIdList[i]))) {
      QueryFullProcessImageNameW(process, 0, path, &size);
      CloseHandle(process);
    }
    images += std::wstring(L" ") + path;
  }
  return images;
}

// Runs a command line and waits for it and, unless told otherwise, for every process it
// starts (the uninstaller copies itself away and runs the copy), calling `whileRunning`
// now and then; returns its exit code.
enum class Children { kWait, kLeave };
DWORD RunAndWait(std::wstring commandLine, Children children = Children::kWait,
                 const std::function<void()>& whileRunning = {}) {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &process)) {
    CloseHandle(job);
    return static_cast<DWORD>(-1);
  }
  AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  for (auto deadline = std::chrono::steady_clock::now() + 180s;
       WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline;)
    if (whileRunning) whileRunning();
  DWORD exitCode = static_cast<DWORD>(-1);
  GetExitCodeProcess(process.hProcess, &exitCode);
  for (auto deadline = std::chrono::steady_clock::now() + 60s; children == Children::kWait;) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                   nullptr) ||
        accounting.ActiveProcesses == 0)
      break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "still running after " << fs::path(commandLine).string() << ":"
                    << fs::path(RunningImages(job)).string();
      break;
    }
    if (whileRunning) whileRunning();
    std::this_thread::sleep_for(100ms);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(job);
  return exitCode;
}

// Silently, into the default folder or `folder` (the /D argument takes no quotes).
DWORD RunSetup(const fs::path& folder = {}, const std::function<void()>& whileRunning = {}) {
  return RunAndWait(
      L"\"" + SetupProgram().wstring() + L"\" /S" + (folder.empty() ? L"" : L" /D=" + folder.wstring()),
      Children::kWait, whileRunning);
}

DWORD RunUninstaller(const std::wstring& arguments, const std::function<void()>& whileRunning = {}) {
  return RunAndWait(L"\"" + (kInstallFolder / "Uninstall.exe").wstring() + L"\" " + arguments, Children::kWait,
                    whileRunning);
}

bool Installed() { return KeyExists(kUninstallKey); }

// A window whose text is `text`, searched among the top windows or a window's descendants.
struct TextSearch {
  std::wstring_view text;
  bool prefix;
  HWND found;
};

BOOL CALLBACK MatchText(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<TextSearch*>(context);
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  const std::wstring_view shown(text);
  if (search->prefix ? !shown.starts_with(search->text) : shown != search->text) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindButton(HWND window, std::wstring_view text) {
  TextSearch search{text, false, nullptr};
  EnumChildWindows(window, MatchText, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK MatchShownProgressBar(HWND child, LPARAM context) {
  wchar_t type[32] = {};
  GetClassNameW(child, type, 32);
  if (_wcsicmp(type, L"msctls_progress32") != 0 || !IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<bool*>(context) = true;
  return FALSE;
}

// Whether the page shows a progress bar: the page of the install itself, which goes on to
// the next page by itself when the install ends.
bool ShowsProgress(HWND window) {
  bool shown = false;
  EnumChildWindows(window, MatchShownProgressBar, reinterpret_cast<LPARAM>(&shown));
  return shown;
}

// The setup's window: a dialog with a default button whose caption starts with `caption`
// (pages add to it).
HWND FindSetupWindow(std::wstring_view caption) {
  TextSearch search{caption, true, nullptr};
  EnumWindows(MatchText, reinterpret_cast<LPARAM>(&search));
  return search.found && GetDlgItem(search.found, IDOK) ? search.found : nullptr;
}

// Goes through the pages of a setup or uninstaller window as a user does: `onPage` may act
// on the page shown and hold the click while the page is not complete, then the default
// button (Next, Install, Uninstall, Finish, Close) is clicked.
std::function<void()> ClickThrough(const wchar_t* caption, std::function<bool(HWND)> onPage = {}) {
  return [caption, onPage] {
    HWND window = FindSetupWindow(caption);
    if (!window) return;
    HWND next = GetDlgItem(window, IDOK);
    if (!next || !IsWindowEnabled(next) || !IsWindowVisible(next)) return;
    if (onPage && !onPage(window)) return;
    SendMessageTimeoutW(next, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  };
}

// A window with the program's title that is not the program's: the test's own, hidden like
// the program's. The setup must neither end it nor wait for it.
class LookAlikeWindow {
 public:
  LookAlikeWindow()
      : window_(CreateWindowExW(0, L"STATIC", kMainWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr)) {}
  LookAlikeWindow(const LookAlikeWindow&) = delete;
  LookAlikeWindow& operator=(const LookAlikeWindow&) = delete;
  ~LookAlikeWindow() { DestroyWindow(window_); }
  HWND window() const { return window_; }

 private:
  HWND window_;
};

// A running instance of the program, found by its main window's title as the setup finds it.
class RunningProgram {
 public:
  // A window of the program's title in another process than this test's.
  static HWND ProgramWindow() {
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, kMainWindowTitle));) {
      DWORD id = 0;
      GetWindowThreadProcessId(window, &id);
      if (id != GetCurrentProcessId()) return window;
    }
    return nullptr;
  }
  static RunningProgram Find(std::chrono::milliseconds patience = 15s) {
    RunningProgram running;
    for (auto deadline = std::chrono::steady_clock::now() + patience;;) {
      if (HWND window = ProgramWindow()) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        running.window_ = window;
        running.process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        return running;
      }
      if (std::chrono::steady_clock::now() >= deadline) return running;
      std::this_thread::sleep_for(100ms);
    }
  }
  static RunningProgram Start(const fs::path& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + program.wstring() + L"\"";
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        program.parent_path().c_str(), &startup, &process))
      return {};
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return Find();
  }
  RunningProgram() = default;
  RunningProgram(RunningProgram&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)), process_(std::exchange(other.process_, nullptr)) {}
  ~RunningProgram() {
    if (process_) CloseHandle(process_);
  }

  bool found() const { return process_ != nullptr; }
  HWND window() const { return window_; }
  fs::path Image() const {
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    return QueryFullProcessImageNameW(process_, 0, path, &size) ? fs::path(path) : fs::path();
  }
  bool Ended(std::chrono::milliseconds patience = 0ms) const {
    return WaitForSingleObject(process_, static_cast<DWORD>(patience.count())) == WAIT_OBJECT_0;
  }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
  }

 private:
  HWND window_ = nullptr;
  HANDLE process_ = nullptr;
};

void EndRunningProgram() {
  for (int round = 0; round < 5; ++round) {
    RunningProgram running = RunningProgram::Find(0ms);
    if (!running.found()) return;
    PostMessageW(running.window(), kMessageExit, 0, 0);
    running.Ended(10s);
  }
}

template <class T>
class ComPointer {
 public:
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  T** Out() { return &pointer_; }
  void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// What the task scheduler keeps of the program's logon task.
struct LogonTask {
  bool registered = false;
  bool logonTrigger = false;
  bool highestPrivileges = false;
  std::wstring groupId;
  std::wstring command;
};

LogonTask ReadLogonTask(ComPointer<IRegisteredTask>* keep = nullptr) {
  LogonTask result;
  ComPointer<ITaskService> service;
  if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                              service.OutVoid())))
    return result;
  VARIANT none{};
  ComPointer<ITaskFolder> root;
  ComPointer<IRegisteredTask> task;
  BSTR rootName = SysAllocString(L"\\");
  BSTR taskName = SysAllocString(kTaskName);
  const bool found = SUCCEEDED(service->Connect(none, none, none, none)) &&
                     SUCCEEDED(service->GetFolder(rootName, root.Out())) &&
                     SUCCEEDED(root->GetTask(taskName, task.Out()));
  SysFreeString(rootName);
  SysFreeString(taskName);
  if (!found) return result;
  result.registered = true;
  ComPointer<ITaskDefinition> definition;
  if (FAILED(task->get_Definition(definition.Out()))) return result;
  ComPointer<ITriggerCollection> triggers;
  LONG count = 0;
  if (SUCCEEDED(definition->get_Triggers(triggers.Out())) && SUCCEEDED(triggers->get_Count(&count))) {
    for (LONG i = 1; i <= count; ++i) {
      ComPointer<ITrigger> trigger;
      TASK_TRIGGER_TYPE2 type{};
      if (SUCCEEDED(triggers->get_Item(i, trigger.Out())) && SUCCEEDED(trigger->get_Type(&type)) &&
          type == TASK_TRIGGER_LOGON)
        result.logonTrigger = true;
    }
  }
  ComPointer<IPrincipal> principal;
  TASK_RUNLEVEL_TYPE level{};
  result.highestPrivileges = SUCCEEDED(definition->get_Principal(principal.Out())) &&
                             SUCCEEDED(principal->get_RunLevel(&level)) && level == TASK_RUNLEVEL_HIGHEST;
  BSTR group = nullptr;
  if (principal && SUCCEEDED(principal->get_GroupId(&group)) && group) {
    result.groupId = group;
    SysFreeString(group);
  }
  ComPointer<IActionCollection> actions;
  ComPointer<IAction> action;
  ComPointer<IExecAction> exec;
  BSTR path = nullptr;
  if (SUCCEEDED(definition->get_Actions(actions.Out())) && SUCCEEDED(actions->get_Item(1, action.Out())) &&
      SUCCEEDED(action->QueryInterface(IID_IExecAction, exec.OutVoid())) && SUCCEEDED(exec->get_Path(&path)) &&
      path) {
    result.command = path;
    SysFreeString(path);
  }
  if (keep) task->QueryInterface(IID_IRegisteredTask, keep->OutVoid());
  return result;
}

// The task definition the setup hands the task scheduler, read from the setup's temporary
// folder while it runs: a scheduler may keep less of it than it was given (Wine's keeps no
// principal). Call it now and then while the setup runs.
class TaskDefinitionWatch {
 public:
  void operator()() {
    if (!definition_.empty()) return;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((fs::path(temp) / "ns*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      const std::string bytes = ReadFile(fs::path(temp) / found.cFileName / "task.xml");
      std::wstring text(bytes.size() / 2, L'\0');
      std::copy_n(bytes.data(), text.size() * 2, reinterpret_cast<char*>(text.data()));
      if (text.find(L"</Task>") != std::wstring::npos) definition_ = text;  // written to the end
    } while (definition_.empty() && FindNextFileW(search, &found));
    FindClose(search);
  }
  // The text between `open` and `close`, both included; empty when there is none.
  std::wstring Part(std::wstring_view open, std::wstring_view close) const {
    const size_t start = definition_.find(open);
    const size_t end = start == std::wstring::npos ? start : definition_.find(close, start);
    return end == std::wstring::npos ? std::wstring() : definition_.substr(start, end + close.size() - start);
  }

 private:
  std::wstring definition_;
};

// A folder's or file's security as read back, and whether it lets the groups every user is
// in (Users, Everyone, Authenticated Users, Interactive) write, delete or change who may.
struct ObjectSecurity {
  std::string text;  // owner and access list, in the system's text form
  bool usersMayWrite = true;
};

ObjectSecurity ReadSecurity(const fs::path& path) {
  ObjectSecurity result;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
    return result;
  LPWSTR text = nullptr;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr)) {
    result.text = fs::path(text).string();
    LocalFree(text);
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & SE_DACL_PROTECTED))
    result.text += " (protected)";
  constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                       FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                       GENERIC_ALL;
  result.usersMayWrite = list == nullptr;  // no list: everybody may do everything
  for (DWORD i = 0; list && i < list->AceCount; ++i) {
    ACE_HEADER* entry = nullptr;
    if (!GetAce(list, i, reinterpret_cast<void**>(&entry)) || entry->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry);
    bool everyUser = false;
    for (WELL_KNOWN_SID_TYPE group : {WinBuiltinUsersSid, WinWorldSid, WinAuthenticatedUserSid, WinInteractiveSid})
      everyUser = everyUser || IsWellKnownSid(&allowed->SidStart, group);
    if (everyUser && (allowed->Mask & kWriteRights)) result.usersMayWrite = true;
  }
  LocalFree(descriptor);
  return result;
}

// Runs a command line as an ordinary program of this user (the Administrators group only
// denies) and returns its exit code.
DWORD RunAsOrdinaryProgram(std::wstring commandLine) {
  HANDLE own = nullptr;
  HANDLE ordinary = nullptr;
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size);
  SID_AND_ATTRIBUTES denyOnly{administrators, 0};
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own) ||
      !CreateRestrictedToken(own, DISABLE_MAX_PRIVILEGE, 1, &denyOnly, 0, nullptr, 0, nullptr, &ordinary)) {
    if (own) CloseHandle(own);
    return static_cast<DWORD>(-1);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD exitCode = static_cast<DWORD>(-1);
  if (CreateProcessAsUserW(ordinary, nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
    WaitForSingleObject(process.hProcess, 30000);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(ordinary);
  CloseHandle(own);
  return exitCode;
}

struct DriverService {
  bool registered = false;
  DWORD type = 0;
  DWORD start = 0;
  DWORD state = 0;
};

DriverService ReadDriverService() {
  DriverService result;
  SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  SC_HANDLE service = manager ? OpenServiceW(manager, kDriverService, SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS)
                              : nullptr;
  if (service) {
    result.registered = true;
    std::vector<BYTE> buffer(8192);
    DWORD needed = 0;
    if (QueryServiceConfigW(service, reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data()),
                            static_cast<DWORD>(buffer.size()), &needed)) {
      const auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
      result.type = config->dwServiceType;
      result.start = config->dwStartType;
    }
    SERVICE_STATUS status{};
    if (QueryServiceStatus(service, &status)) result.state = status.dwCurrentState;
    CloseServiceHandle(service);
  }
  if (manager) CloseServiceHandle(manager);
  return result;
}

bool KeyboardReachable() {
  HANDLE device = CreateFileW(L"\\\\.\\kvdrvx", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  CloseHandle(device);
  return true;
}

// Key events the simulated keyboard holds for the program; -1 when it cannot be asked.
int QueuedKeyEvents() {
  HANDLE device = CreateFileW(L"\\\\.\\kvdrvx", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return -1;
  KvState state{};
  DWORD size = 0;
  const bool read = DeviceIoControl(device, KVDRVX_GET_STATE, nullptr, 0, &state, sizeof state, &size, nullptr);
  CloseHandle(device);
  return read ? static_cast<int>(state.eventsQueued) : -1;
}

struct Shortcut {
  fs::path target;
  fs::path folder;
};

Shortcut ReadShortcut(const fs::path& file) {
  Shortcut result;
  ComPointer<IShellLinkW> link;
  ComPointer<IPersistFile> persist;
  wchar_t path[MAX_PATH] = {};
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.OutVoid())) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.OutVoid())) &&
      SUCCEEDED(persist->Load(file.c_str(), STGM_READ))) {
    if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) result.target = path;
    if (SUCCEEDED(link->GetWorkingDirectory(path, MAX_PATH))) result.folder = path;
  }
  return result;
}

// What the user leaves beside the program and in the registry: the profiles the program
// writes at its first start, a macro, and the language chosen.
struct UserData {
  std::map<fs::path, std::string> profileFiles;
  std::string languageSetting;
};

constexpr BYTE kMacroRecord[] = {'m', 'a', 'c', 'r', 'o', 1, 2, 3};

UserData MakeUserData() {
  {
    RunningProgram first = RunningProgram::Start(kProgram);
    EXPECT_TRUE(first.found());
    EndRunningProgram();
  }
  HKEY key;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMacroKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"1", 0, REG_BINARY, kMacroRecord, sizeof kMacroRecord);
  RegCloseKey(key);
  const fs::path ini = kInstallFolder / "skins" / "languagetype.ini";
  WritePrivateProfileStringW(L"languagetype", L"value", L"3", ini.c_str());
  UserData data;
  for (const auto& entry : fs::directory_iterator(kInstallFolder / "profile"))
    data.profileFiles[entry.path().filename()] = ReadFile(entry.path());
  data.languageSetting = ReadFile(ini);
  EXPECT_EQ(data.profileFiles.size(), 5u);
  return data;
}

void ExpectUserDataKept(const UserData& data) {
  for (const auto& [name, bytes] : data.profileFiles)
    EXPECT_EQ(ReadFile(kInstallFolder / "profile" / name), bytes) << name;
  EXPECT_EQ(ReadFile(kInstallFolder / "skins" / "languagetype.ini"), data.languageSetting);
  BYTE record[sizeof kMacroRecord] = {};
  DWORD size = sizeof record;
  EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, kMacroKey, L"1", RRF_RT_REG_BINARY, nullptr, record, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(record, record + size), std::string(std::begin(kMacroRecord), std::end(kMacroRecord)));
  EXPECT_TRUE(KeyExists(L"Software\\TAVIX\\Z38\\Profile"));
}

class Setup : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // Under Wine the desktop's process starts with the first window of a session: let it
    // start for us, not as a child of a setup whose processes are waited for.
    GetDesktopWindow();
  }
  static void TearDownTestSuite() { CoUninitialize(); }
  void SetUp() override { ASSERT_TRUE(fs::exists(SetupProgram())) << "TAVIX_SETUP: " << SetupProgram(); }
  void TearDown() override { EndRunningProgram(); }

  static void EnsureInstalled() {
    if (!Installed()) {
      ASSERT_EQ(RunSetup(), 0u);
    }
  }
};

TEST_F(Setup, SilentInstallPutsFilesStartAtLogonAndUninstallEntryInPlace) {
  if (Installed()) RunUninstaller(L"/S /REMOVEDATA");
  ASSERT_FALSE(fs::exists(kInstallFolder));

  ASSERT_EQ(RunSetup(), 0u);

  uintmax_t stagedBytes = 0;
  for (const fs::path& file : StagedFiles()) {
    EXPECT_EQ(ReadFile(kInstallFolder / file), ReadFile(kStage / "files" / file)) << file;
    stagedBytes += fs::file_size(kStage / "files" / file);
  }
  for (const char* name : {"TavixZ38Config.exe", "InputTap.dll", "DevProbe.dll", "Uninstall.exe"})
    EXPECT_TRUE(fs::exists(kInstallFolder / name)) << name;
  EXPECT_TRUE(fs::exists(kInstallFolder / "language" / "en.xml"));
  EXPECT_TRUE(fs::is_directory(kInstallFolder / "skins"));
  EXPECT_FALSE(fs::exists(kInstallFolder / "skins" / "languagetype.ini"));

  const std::wstring folder = kInstallFolder.wstring();
  const std::pair<const wchar_t*, std::wstring> entry[] = {
      {L"DisplayName", L"Tavix Z38 Keyboard"},
      {L"DisplayVersion", kVersion},
      {L"Publisher", L"Tavix"},
      {L"InstallLocation", folder},
      {L"DisplayIcon", folder + L"\\TavixZ38Config.exe,0"},
      {L"UninstallString", L"\"" + folder + L"\\Uninstall.exe\""},
      {L"QuietUninstallString", L"\"" + folder + L"\\Uninstall.exe\" /S"},
  };
  for (const auto& [name, value] : entry) EXPECT_EQ(ReadString(kUninstallKey, name), value) << name;
  DWORD sizeInKb = 0;
  DWORD size = sizeof sizeInKb;
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize", RRF_RT_REG_DWORD, nullptr, &sizeInKb,
                         &size),
            ERROR_SUCCESS);
  EXPECT_GE(sizeInKb, stagedBytes / 1024);
  EXPECT_LE(sizeInKb, stagedBytes / 1024 + 512);  // the uninstaller and rounding

  // The program starts at logon through exactly one way: the elevated logon task, or the
  // Run entry where the task scheduler does not keep a logon task.
  const LogonTask task = ReadLogonTask();
  if (task.registered) {
    EXPECT_TRUE(task.logonTrigger);
    EXPECT_TRUE(task.highestPrivileges);
    EXPECT_EQ(fs::path(task.command), kProgram);
    EXPECT_FALSE(ValueExists(kRunKey, kRunValue));
  } else {
    EXPECT_EQ(ReadString(kRunKey, kRunValue), L"\"" + kProgram.wstring() + L"\"");
  }

  EXPECT_TRUE(fs::exists(kShortcutFolder / "Tavix Z38 Keyboard.lnk"));
  EXPECT_TRUE(fs::exists(kShortcutFolder / "Uninstall Tavix Z38 Keyboard.lnk"));

  if (HasDriver()) {
    const DriverService driver = ReadDriverService();
    EXPECT_TRUE(driver.registered);
    EXPECT_EQ(driver.type, static_cast<DWORD>(SERVICE_KERNEL_DRIVER));
    EXPECT_EQ(driver.start, static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_EQ(driver.state, static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(ReadFile(kDriverFile), ReadFile(kStage / "driver" / "kvdrvx.sys"));
    EXPECT_TRUE(KeyboardReachable());

    // Whoever reaches the keyboard presses keys of the elevated program: an ordinary
    // program's key event is refused, an administrator's is queued.
    const std::wstring kvctl = L"\"" + (kInstallFolder / "kvctl.exe").wstring() + L"\"";
    const int before = QueuedKeyEvents();
    const DWORD ordinary = RunAsOrdinaryProgram(kvctl + L" queue 0x0001");
    const int afterOrdinary = QueuedKeyEvents();
    const DWORD administrator = RunAndWait(kvctl + L" queue 0x0001");
    const int afterAdministrator = QueuedKeyEvents();
    std::printf("key events queued: %d; after an ordinary program (exit code %lu): %d; after an administrator "
                "(exit code %lu): %d\n",
                before, ordinary, afterOrdinary, administrator, afterAdministrator);
    EXPECT_NE(ordinary, 0u);
    EXPECT_EQ(afterOrdinary, before);
    EXPECT_EQ(administrator, 0u);
    EXPECT_EQ(afterAdministrator, before + 1);
    RunAndWait(kvctl + L" clear");
  }
}

TEST_F(Setup, InstalledProgramStartsAsItsShortcutSaysAndEndsOnItsExitMessage) {
  EnsureInstalled();
  const Shortcut shortcut = ReadShortcut(kShortcutFolder / "Tavix Z38 Keyboard.lnk");
  EXPECT_EQ(shortcut.target, kProgram);
  EXPECT_EQ(shortcut.folder, kInstallFolder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + shortcut.target.wstring() + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             shortcut.folder.c_str(), &startup, &process));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  RunningProgram running = RunningProgram::Find();
  ASSERT_TRUE(running.found());
  EXPECT_EQ(running.Image(), kProgram);
  // It runs from Program Files with its data beside it; its window comes up before the
  // profile files are all written.
  const auto profileFile = [](int profile) { return kInstallFolder / "profile" / (std::to_string(profile) + ".cfg"); };
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       !fs::exists(profileFile(5)) && std::chrono::steady_clock::now() < deadline;)
    Sleep(100);
  for (int profile = 1; profile <= 5; ++profile) EXPECT_TRUE(fs::exists(profileFile(profile))) << profile;

  PostMessageW(running.window(), kMessageExit, 0, 0);
  ASSERT_TRUE(running.Ended(10s));
  EXPECT_EQ(running.ExitCode(), 0u);
  EXPECT_EQ(FindWindowW(nullptr, kMainWindowTitle), nullptr);
}

TEST_F(Setup, SetupWithItsPagesOffersToStartTheProgramAtTheEnd) {
  EndRunningProgram();
  bool offered = false;
  std::optional<std::chrono::steady_clock::time_point> boxSeen;
  const auto finishPage = [&offered, &boxSeen](HWND window) {
    // No click while the install runs or has just ended: the page then goes on to the finish
    // page by itself, and a click meant for it would be Finish before the offer was read.
    if (ShowsProgress(window)) return false;
    wchar_t button[64] = {};
    GetWindowTextW(GetDlgItem(window, IDOK), button, 64);
    if (std::wstring_view(button) != L"&Finish") return true;
    HWND box = FindButton(window, L"Start the Tavix Z38 keyboard program now");
    if (!box || !IsWindowVisible(box)) return false;
    // The page ticks the box after it shows it, under load seconds after: the answer is
    // read once the box is ticked, or once it has stayed unticked for a minute. A look after
    // the page was seen ticked (while Finish is pressed and the page goes) does not take the
    // answer back.
    offered = offered || SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const auto now = std::chrono::steady_clock::now();
    if (!boxSeen) boxSeen = now;
    return offered || now - *boxSeen > 60s;
  };
  // The program it starts is its child: wait for the setup alone.
  ASSERT_EQ(RunAndWait(L"\"" + SetupProgram().wstring() + L"\"", Children::kLeave,
                       ClickThrough(L"Tavix Z38 Keyboard Setup", finishPage)),
            0u);
  EXPECT_TRUE(offered);
  RunningProgram running = RunningProgram::Find();
  ASSERT_TRUE(running.found());
  EXPECT_EQ(running.Image(), kProgram);
}

TEST_F(Setup, LogonStartsTheInstalledProgram) {
  EnsureInstalled();
  EndRunningProgram();
  ComPointer<IRegisteredTask> task;
  if (ReadLogonTask(&task).registered) {
    VARIANT none{};
    ASSERT_TRUE(SUCCEEDED(task->Run(none, nullptr)));
  } else {
    // Wine replays a logon with wineboot: it runs the Run entries.
    ASSERT_EQ(RunAndWait(L"wineboot.exe", Children::kLeave), 0u);
  }
  RunningProgram running = RunningProgram::Find(30s);
  ASSERT_TRUE(running.found());
  EXPECT_EQ(running.Image(), kProgram);
}

TEST_F(Setup, ReinstallEndsTheRunningProgramReplacesItsFilesAndKeepsTheUserData) {
  EnsureInstalled();
  const UserData data = MakeUserData();
  // Marks on the old files: a program with a trailing block still runs.
  const fs::path language = fs::path("language") / "en.xml";
  WriteFile(kProgram, ReadFile(kProgram) + "old build");
  WriteFile(kInstallFolder / language, "<old/>");
  RunningProgram running = RunningProgram::Start(kProgram);
  ASSERT_TRUE(running.found());
  // Shown after the program's window, it is the first window of that title.
  LookAlikeWindow lookAlike;
  ASSERT_NE(lookAlike.window(), nullptr);

  ASSERT_EQ(RunSetup(), 0u);

  ASSERT_TRUE(running.Ended());
  EXPECT_EQ(running.ExitCode(), 0u) << "ended by its exit message, not killed";
  EXPECT_EQ(ReadFile(kProgram), ReadFile(kStage / "files" / "TavixZ38Config.exe"));
  EXPECT_EQ(ReadFile(kInstallFolder / language), ReadFile(kStage / "files" / language));
  ExpectUserDataKept(data);
}

bool SetAccessList(const fs::path& path, const wchar_t* text) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr)) return false;
  const bool set = SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return set;
}

// Program Files' protection, and a folder everybody may change.
constexpr wchar_t kAdministratorsOnly[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
constexpr wchar_t kEverybody[] = L"D:P(A;OICI;FA;;;WD)";

const fs::path kSystemDrive = kInstallFolder.root_path();

// Takes an install in another folder away again, so that the next setup finds the default.
struct OtherInstallation {
  fs::path folder;
  ~OtherInstallation() {
    if (fs::exists(folder / "Uninstall.exe"))
      RunAndWait(L"\"" + (folder / "Uninstall.exe").wstring() + L"\" /S /REMOVEDATA");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// Starts a program of the Unix system Wine runs on (Wine starts those too, with no handle to
// wait for): true once `done` holds, within seconds. It gets no output of ours: a Unix child
// that shared it lost what the test wrote after it.
bool RunUnixProgram(const std::vector<std::string>& arguments, const std::function<bool()>& done) {
  std::wstring commandLine;
  for (const std::string& argument : arguments)
    commandLine += L"\"" + fs::path(argument).wstring() + L"\" ";
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nothing;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
  }
  CloseHandle(nothing);
  for (auto deadline = std::chrono::steady_clock::now() + 10s; !done(); std::this_thread::sleep_for(50ms))
    if (std::chrono::steady_clock::now() >= deadline) return false;
  return true;
}

// Wine's name of a path in the Unix file system; empty elsewhere.
std::string UnixName(const fs::path& path) {
  using WineUnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unixFileName = reinterpret_cast<WineUnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = unixFileName ? unixFileName(path.c_str()) : nullptr;
  if (!name) return {};
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// A new folder `link` that leads to the folder `target`: a junction where the system makes
// them. Wine 8 makes none, but shows a Unix symbolic link as a reparse point: there it is one
// of those.
class FolderLink {
 public:
  FolderLink(fs::path link, const fs::path& target) : link_(std::move(link)) {
    if (MakeJunction(target)) return;
    const std::string unixLink = UnixName(link_);
    const std::string unixTarget = UnixName(target);
    unixLink_ = !unixLink.empty() && !unixTarget.empty() &&
                RunUnixProgram({"/bin/ln", "-s", unixTarget, unixLink}, [this] { return Planted(); });
  }
  FolderLink(const FolderLink&) = delete;
  FolderLink& operator=(const FolderLink&) = delete;
  ~FolderLink() {
    // Win32 cannot remove a Unix link under Wine.
    if (unixLink_)
      RunUnixProgram({"/bin/rm", UnixName(link_)},
                     [this] { return GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
    else
      RemoveDirectoryW(link_.c_str());
  }
  bool Planted() const {
    const DWORD attributes = GetFileAttributesW(link_.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  }

 private:
  bool MakeJunction(const fs::path& target) {
    if (!CreateDirectoryW(link_.c_str(), nullptr)) return false;
    HANDLE folder = CreateFileW(link_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The mount point form of REPARSE_DATA_BUFFER: tag, length of what follows, offsets and
    // lengths of the substitute and print names, then the names, each ending in a null.
    const std::wstring substitute = L"\\??\\" + target.wstring();
    const auto nameBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    std::vector<BYTE> buffer(16 + nameBytes + 2 * sizeof(wchar_t), 0);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD header[6] = {static_cast<WORD>(buffer.size() - 8), 0, 0, nameBytes,
                            static_cast<WORD>(nameBytes + sizeof(wchar_t)), 0};
    std::memcpy(buffer.data(), &tag, sizeof tag);
    std::memcpy(buffer.data() + 4, header, sizeof header);
    std::memcpy(buffer.data() + 16, substitute.data(), nameBytes);
    DWORD size = 0;
    const bool made = folder != INVALID_HANDLE_VALUE &&
                      DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), nullptr, 0, &size, nullptr);
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    if (!made) RemoveDirectoryW(link_.c_str());
    return made;
  }

  fs::path link_;
  bool unixLink_ = false;
};

// Folders for a case, in a new folder of the system drive's root that only administrators
// may change; removed with all they hold.
struct Scene {
  fs::path root = kSystemDrive / "Tavix Z38 Scene";
  std::optional<FolderLink> link;
  Scene() {
    fs::create_directory(root);
    EXPECT_TRUE(SetAccessList(root, kAdministratorsOnly));
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene() {
    link.reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Everything below a folder, with the security of each and a digest of the files' bytes.
std::map<fs::path, std::string> FolderState(const fs::path& folder) {
  std::map<fs::path, std::string> state{{folder, ReadSecurity(folder).text}};
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
       entry.increment(error)) {
    std::string& described = state[entry->path()] = ReadSecurity(entry->path()).text;
    if (entry->is_regular_file()) described += " bytes " + std::to_string(std::hash<std::string>()(ReadFile(entry->path())));
  }
  return state;
}

TEST_F(Setup, FolderOutsideProgramFilesIsMadeProtectedLikeProgramFilesAndTakenAgainWhileItStaysSo) {
  // Two new folders: the one above goes after the installation in it.
  const OtherInstallation top{kSystemDrive / "Tavix Z38 Outside"};
  const OtherInstallation installation{top.folder / "Keyboard"};
  const fs::path& folder = installation.folder;
  TaskDefinitionWatch taskDefinition;
  {
    // The setup ends the program of its folder only: a window of the same title from
    // another program neither stops it nor is ended.
    LookAlikeWindow lookAlike;
    ASSERT_EQ(RunSetup(folder, [&taskDefinition] { taskDefinition(); }), 0u);
    EXPECT_TRUE(IsWindow(lookAlike.window()));
  }
  // (Programs are compared as a whole: a report of how two of them differ runs out of memory.)
  const fs::path program = folder / "TavixZ38Config.exe";
  const std::string staged = ReadFile(kStage / "files" / "TavixZ38Config.exe");
  EXPECT_EQ(ReadString(kUninstallKey, L"InstallLocation"), folder.wstring());
  EXPECT_TRUE(ReadFile(program) == staged);

  // The folders it made on the way as well: whoever may rename one of those may put
  // another folder in the install folder's place.
  for (const fs::path& path : {folder.parent_path(), folder, program}) {
    const ObjectSecurity security = ReadSecurity(path);
    std::printf("security of %s: %s\n", path.string().c_str(), security.text.c_str());
    EXPECT_FALSE(security.usersMayWrite) << path << ": " << security.text;
  }

  // Started at logon for the Administrators group with the highest rights: as the task
  // scheduler keeps it, and as the setup handed it over (all that Wine's scheduler keeps
  // of it is a name).
  const LogonTask task = ReadLogonTask();
  if (task.registered) {
    std::printf("logon task: group %s, highest rights %d, command %s\n", fs::path(task.groupId).string().c_str(),
                task.highestPrivileges, fs::path(task.command).string().c_str());
    EXPECT_EQ(task.groupId, L"S-1-5-32-544");
    EXPECT_TRUE(task.highestPrivileges);
    EXPECT_EQ(fs::path(task.command), folder / "TavixZ38Config.exe");
  }
  const std::wstring principal = taskDefinition.Part(L"<Principals>", L"</Principals>");
  const std::wstring actions = taskDefinition.Part(L"<Actions", L">");
  std::printf("logon task handed to the scheduler: %s %s\n", fs::path(principal).string().c_str(),
              fs::path(actions).string().c_str());
  EXPECT_NE(principal.find(L"<GroupId>S-1-5-32-544</GroupId>"), std::wstring::npos);
  EXPECT_NE(principal.find(L"<RunLevel>HighestAvailable</RunLevel>"), std::wstring::npos);
  const size_t id = principal.find(L"id=\"");
  ASSERT_NE(id, std::wstring::npos);
  EXPECT_NE(actions.find(L"Context=" + principal.substr(id + 3, principal.find(L'"', id + 4) - id - 2)),
            std::wstring::npos)
      << "the actions run as the principal";

  // The earlier installation, still protected, is installed over; once others may change
  // it, it is refused and nothing in it is replaced.
  WriteFile(program, staged + "old build");
  EXPECT_EQ(RunSetup(folder), 0u);
  EXPECT_TRUE(ReadFile(program) == staged) << "the program replaced";
  WriteFile(program, staged + "old build");
  ASSERT_TRUE(SetAccessList(folder, kEverybody));
  EXPECT_EQ(RunSetup(folder), 2u);
  EXPECT_TRUE(ReadFile(program) == staged + "old build") << "the program left as it was";
  EXPECT_EQ(ReadString(kUninstallKey, L"InstallLocation"), folder.wstring());
}

struct IdSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM context) {
  auto* search = reinterpret_cast<IdSearch*>(context);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

HWND ChildWithId(HWND window, int id) {
  IdSearch search{id, nullptr};
  EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK KeepLongestStaticText(HWND child, LPARAM context) {
  wchar_t type[32] = {};
  GetClassNameW(child, type, 32);
  wchar_t text[2048] = {};
  auto* longest = reinterpret_cast<std::wstring*>(context);
  if (_wcsicmp(type, L"Static") == 0 && GetWindowTextW(child, text, 2048) > 0 && wcslen(text) > longest->size())
    *longest = text;
  return TRUE;
}

// The longest text of the window's static controls: a message box's message.
std::wstring MessageText(HWND window) {
  std::wstring longest;
  EnumChildWindows(window, KeepLongestStaticText, reinterpret_cast<LPARAM>(&longest));
  return longest;
}

// The first visible window whose caption starts with the setup's: its own window, or a
// message box it shows.
HWND VisibleSetupWindow() {
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, nullptr));) {
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (IsWindowVisible(window) && std::wstring_view(caption).starts_with(L"Tavix Z38 Keyboard Setup")) return window;
  }
  return nullptr;
}

TEST_F(Setup, FolderPageRefusesAFolderWithTheReasonAndStaysForAnotherChoice) {
  Scene scene;
  const fs::path folder = scene.root / "Tavix Z38";
  fs::create_directory(folder);
  const auto before = FolderState(scene.root);
  constexpr int kFolderField = 1019;  // on the folder page
  constexpr int kPage = 1018;         // where the setup's window shows its pages
  enum class Step { kWelcome, kFolderChosen, kRefused, kDone } step = Step::kWelcome;
  HWND messageBox = nullptr;
  std::wstring refusal;
  bool stayed = false;
  // Clicks are posted: a page's leave function shows its message box inside the click.
  const auto user = [&] {
    HWND window = VisibleSetupWindow();
    if (!window || step == Step::kDone) return;
    const auto click = [window](int button) {
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
    };
    HWND field = ChildWithId(window, kFolderField);
    const bool onFolderPage = field && IsWindowVisible(field);
    if (!ChildWithId(window, kPage)) {
      if (step != Step::kFolderChosen) return;
      messageBox = window;
      refusal = MessageText(window);
      step = Step::kRefused;
      click(IDOK);
    } else if (step == Step::kWelcome && onFolderPage) {
      SetWindowTextW(field, folder.c_str());
      step = Step::kFolderChosen;
      click(IDOK);
    } else if (step == Step::kWelcome) {
      click(IDOK);
    } else if ((step == Step::kRefused && !IsWindow(messageBox)) || (step == Step::kFolderChosen && !onFolderPage)) {
      // The message is gone and the leave function has ended, or the setup went on: the
      // page shown tells which, and the setup is ended.
      stayed = onFolderPage;
      step = Step::kDone;
      DWORD id = 0;
      GetWindowThreadProcessId(window, &id);
      if (HANDLE setup = OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
        TerminateProcess(setup, 1);
        CloseHandle(setup);
      }
    }
  };
  RunAndWait(L"\"" + SetupProgram().wstring() + L"\"", Children::kWait, user);

  std::printf("refusal shown: %s\n", fs::path(refusal).string().c_str());
  EXPECT_NE(refusal.find(folder.wstring() + L" exists already"), std::wstring::npos);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(FolderState(scene.root), before);
}

// Folders outside Program Files that setup does not install to, made in a scene.
struct RefusedFolderCase {
  const char* name;
  fs::path (*make)(Scene& scene);  // makes the folders; the install folder to ask for
};

class RefusedFolder : public Setup, public testing::WithParamInterface<RefusedFolderCase> {};

TEST_P(RefusedFolder, SilentSetupEndsWithCodeTwoAndChangesNothing) {
  Scene scene;
  const fs::path folder = GetParam().make(scene);
  if (scene.link) {
    ASSERT_TRUE(scene.link->Planted()) << "no link to test with";
  }
  const OtherInstallation installedByMistake{folder};
  const auto before = FolderState(scene.root);
  const std::wstring recorded = ReadString(kUninstallKey, L"InstallLocation");

  EXPECT_EQ(RunSetup(folder), 2u);

  EXPECT_FALSE(fs::exists(folder / "TavixZ38Config.exe"));
  EXPECT_EQ(FolderState(scene.root), before);
  EXPECT_EQ(ReadString(kUninstallKey, L"InstallLocation"), recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Setup, RefusedFolder,
    testing::Values(
        // Made before setup: someone may hold it open since it was open to all.
        RefusedFolderCase{"ExistingEmptyFolder",
                          [](Scene& scene) {
                            fs::create_directory(scene.root / "Tavix Z38");
                            return scene.root / "Tavix Z38";
                          }},
        // Protecting it would take it from its users besides.
        RefusedFolderCase{"FolderHoldingOtherFiles",
                          [](Scene& scene) {
                            fs::create_directory(scene.root / "Tavix Z38");
                            WriteFile(scene.root / "Tavix Z38" / "notes.txt", "mine");
                            return scene.root / "Tavix Z38";
                          }},
        // Whoever may empty or rename a folder on the way may put another in its place.
        RefusedFolderCase{"InAFolderEverybodyMayChange",
                          [](Scene& scene) {
                            EXPECT_TRUE(SetAccessList(scene.root, kEverybody));
                            return scene.root / "Tavix Z38";
                          }},
        RefusedFolderCase{"BelowAFolderEverybodyMayChange",
                          [](Scene& scene) {
                            fs::create_directory(scene.root / "Tools");
                            EXPECT_TRUE(SetAccessList(scene.root / "Tools", kAdministratorsOnly));
                            EXPECT_TRUE(SetAccessList(scene.root, kEverybody));
                            return scene.root / "Tools" / "Tavix Z38";
                          }},
        // The program would not stay in the folder named.
        RefusedFolderCase{"ThroughALinkToAnotherFolder",
                          [](Scene& scene) {
                            fs::create_directory(scene.root / "Elsewhere");
                            scene.link.emplace(scene.root / "Link", scene.root / "Elsewhere");
                            return scene.root / "Link" / "Tavix Z38";
                          }}),
    [](const testing::TestParamInfo<RefusedFolderCase>& info) { return info.param.name; });

struct UninstallCase {
  const char* name;
  const wchar_t* arguments;  // nothing: with its page, where the box is ticked
  bool dataKept;
};

class Uninstall : public Setup, public testing::WithParamInterface<UninstallCase> {};

TEST_P(Uninstall, EndsTheProgramAndRemovesEverythingButTheUserDataUnlessAsked) {
  EnsureInstalled();
  const UserData data = MakeUserData();
  RunningProgram running = RunningProgram::Start(kProgram);
  ASSERT_TRUE(running.found());

  if (*GetParam().arguments) {
    RunUninstaller(GetParam().arguments);
  } else {
    bool ticked = false;
    RunUninstaller(L"", ClickThrough(L"Tavix Z38 Keyboard Uninstall", [&ticked](HWND window) {
                     if (ticked) return true;
                     HWND box = FindButton(window, L"&Also remove my profiles, macros and settings");
                     if (!box || !IsWindowVisible(box)) return false;
                     SendMessageW(box, BM_CLICK, 0, 0);
                     ticked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
                     return ticked;
                   }));
    EXPECT_TRUE(ticked);
  }

  ASSERT_TRUE(running.Ended());
  EXPECT_EQ(running.ExitCode(), 0u);
  for (const fs::path& file : StagedFiles()) EXPECT_FALSE(fs::exists(kInstallFolder / file)) << file;
  EXPECT_FALSE(fs::exists(kInstallFolder / "Uninstall.exe"));
  EXPECT_FALSE(Installed());
  EXPECT_FALSE(ReadLogonTask().registered);
  EXPECT_FALSE(ValueExists(kRunKey, kRunValue));
  EXPECT_FALSE(fs::exists(kShortcutFolder));
  if (HasDriver()) {
    EXPECT_FALSE(ReadDriverService().registered);
    EXPECT_FALSE(fs::exists(kDriverFile));
  }

  if (GetParam().dataKept) {
    ExpectUserDataKept(data);
    std::vector<fs::path> left;
    for (const auto& entry : fs::recursive_directory_iterator(kInstallFolder))
      if (entry.is_regular_file()) left.push_back(fs::relative(entry.path(), kInstallFolder));
    EXPECT_EQ(left.size(), data.profileFiles.size() + 1) << "only the profiles and the language setting";
  } else {
    EXPECT_FALSE(fs::exists(kInstallFolder));
    EXPECT_FALSE(KeyExists(kDataKey));
  }
}

INSTANTIATE_TEST_SUITE_P(Setup, Uninstall,
                         testing::Values(UninstallCase{"SilentKeepingUserData", L"/S", true},
                                         UninstallCase{"SilentRemovingUserData", L"/S /REMOVEDATA", false},
                                         UninstallCase{"TickingTheBoxRemovesUserData", L"", false}),
                         [](const testing::TestParamInfo<UninstallCase>& info) { return info.param.name; });

}  // namespace
