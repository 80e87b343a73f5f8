// The end-to-end tests' hands inside the Wine session: reads and writes the registry,
// looks at windows by title, sends the messages other processes send, and stands in for
// programs the configuration program starts.
//   shell_probe reg-get KEY VALUE            value as hex (empty when missing)
//   shell_probe reg-set KEY VALUE HEX        binary value
//   shell_probe reg-delete KEY               the key and everything under it
//   shell_probe macro-write ID NAME          a small macro record in the store
//   shell_probe macro-list                   "id name" of every stored macro, one per line
//   shell_probe window TITLE                 "visible x y w h" or "none"
//   shell_probe dialogs TITLE                how many visible dialog boxes, besides that window,
//                                            the program of that window has open
//   shell_probe tree TITLE                   the window's descendants, one per line
//   shell_probe post TITLE MESSAGE [W L]     posts a message (W and L as 64-bit numbers)
//   shell_probe send TITLE MESSAGE [W L]     sends a message (5 s at most) and prints the answer
//   shell_probe post-handle TITLE MESSAGE OTHER [L]   posts a message with OTHER's window as W
//   shell_probe tray TITLE ID                "present" or "absent": the window's notification icon
//   shell_probe tray-delete TITLE ID         removes that icon, as a restarted shell has
//   shell_probe broadcast NAME               posts a registered message to every top-level window
//   shell_probe no-tray SECONDS              a notification area that refuses every icon, found
//                                            before the shell's own for that long
//   shell_probe device TITLE arrival|removal NAME   sends WM_DEVICECHANGE for an interface
//   shell_probe pixels TITLE X Y W H         checksum of the window's pixels there
//   shell_probe sync TITLE [MS]              "1" once the window's thread has handled what was
//                                            sent to it before (at most MS, 30000 unless told),
//                                            "0" when it did not answer in time
//   shell_probe active TITLE                 "1" when that window (or one of its children) is
//                                            the foreground window, else "0"
//   shell_probe dos-path PATH                the Windows name of a path of the host
//   shell_probe processes NAME               how many processes of that file name run (the
//                                            stand-ins a program started, still writing)
//   shell_probe serve                        answers commands read from stdin, one a line, the
//                                            arguments separated by tabs; each answer ends with
//                                            a line "\x1e RESULT" (saves a start per question)
// Copied under another name (Clipcam.exe, say) it stands in for that program: it appends
// its command line to "<its own path>.log" and ends.
//   shell_probe foreground SECONDS           a window that stays in the foreground a while
#include <windows.h>
#include <dbt.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/win32_registry.h"

namespace {

// Serving, complaints go with the answer (a single start prints them on stderr).
bool serving = false;

int Fail(const char* what) {
  std::fprintf(serving ? stdout : stderr, "shell_probe: %s\n", what);
  return 2;
}

std::vector<uint8_t> ParseHex(const std::wstring& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::wcstoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  return bytes;
}

int RegGet(const wchar_t* key, const wchar_t* value) {
  HKEY opened;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return 0;
  DWORD size = 0;
  std::vector<uint8_t> data;
  if (RegQueryValueExW(opened, value, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    data.resize(size);
    RegQueryValueExW(opened, value, nullptr, nullptr, data.data(), &size);
  }
  RegCloseKey(opened);
  for (uint8_t b : data) std::printf("%02x", b);
  std::printf("\n");
  return 0;
}

int RegSet(const wchar_t* key, const wchar_t* value, const std::wstring& hex) {
  HKEY opened;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
    return Fail("cannot create key");
  const auto bytes = ParseHex(hex);
  const LONG result = RegSetValueExW(opened, value, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(opened);
  return result == ERROR_SUCCESS ? 0 : Fail("cannot write value");
}

struct TitleSearch {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM search) {
  auto* s = reinterpret_cast<TitleSearch*>(search);
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  if (std::wcscmp(text, s->title) == 0) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

struct DialogCount {
  HWND besides;
  DWORD process;
  int count;
};

BOOL CALLBACK CountDialog(HWND window, LPARAM data) {
  auto* c = reinterpret_cast<DialogCount*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  const bool dialog = std::wcscmp(className, L"#32770") == 0;
  if (window != c->besides && process == c->process && IsWindowVisible(window) && dialog) ++c->count;
  return TRUE;
}

BOOL CALLBACK SearchChildren(HWND window, LPARAM search) {
  EnumChildWindows(window, MatchTitle, search);
  return reinterpret_cast<TitleSearch*>(search)->found == nullptr;
}

// A top-level window by its title, else a child window (a page) by its text.
HWND FindTitled(const wchar_t* title, int tries) {
  for (int i = 0; i < tries; ++i) {
    if (HWND window = FindWindowW(nullptr, title)) return window;
    TitleSearch search{title, nullptr};
    EnumWindows(SearchChildren, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (i + 1 < tries) Sleep(50);
  }
  return nullptr;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  wchar_t className[64] = {}, text[128] = {};
  GetClassNameW(child, className, 64);
  GetWindowTextW(child, text, 128);
  RECT r;
  GetWindowRect(child, &r);
  std::printf("%p %ls [%ls] %d %ld %ld %ld %ld\n", static_cast<void*>(child), className, text,
              IsWindowVisible(child) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
  return TRUE;
}

int Device(HWND window, bool arrival, const std::wstring& name) {
  std::vector<uint8_t> buffer(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (name.size() + 1) * 2, 0);
  auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
  record->dbcc_size = static_cast<DWORD>(buffer.size());
  record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  std::memcpy(record->dbcc_name, name.c_str(), (name.size() + 1) * 2);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_DEVICECHANGE, arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                      reinterpret_cast<LPARAM>(record), SMTO_NORMAL, 5000, &result);
  return 0;
}

int Pixels(HWND window, int x, int y, int w, int h) {
  HDC screen = GetDC(nullptr);
  POINT origin{x, y};
  ClientToScreen(window, &origin);
  unsigned long long sum = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) sum = sum * 31 + GetPixel(screen, origin.x + i, origin.y + j);
  ReleaseDC(nullptr, screen);
  std::printf("%llx\n", sum);
  return 0;
}

LRESULT CALLBACK ForegroundProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER || message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

int Foreground(int seconds) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ForegroundProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"ShellProbeForeground";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, L"ShellProbeForeground", L"ShellProbeForeground",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  SetForegroundWindow(window);
  // When it came to the front, on the clock the simulated keyboard stamps its frames with.
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  const double ms = static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
  std::printf("foreground %.3f ms\n", ms);
  std::fflush(stdout);
  SetTimer(window, 1, static_cast<UINT>(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

NOTIFYICONDATAW IconOf(HWND window, const wchar_t* id) {
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = static_cast<UINT>(std::wcstoul(id, nullptr, 0));
  return icon;
}

LRESULT CALLBACK RefusingTrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) return FALSE;  // what Shell_NotifyIcon reports back
  if (message == WM_TIMER) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Shell_NotifyIcon talks to the first top-level window of the notification area's class; a
// hidden topmost one of ours comes before the shell's.
int NoTray(int seconds) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = RefusingTrayProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"Shell_TrayWnd";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"ShellProbeNoTray", WS_POPUP, 0,
                                0, 1, 1, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return Fail("cannot create the refusing notification area");
  SetTimer(window, 1, static_cast<UINT>(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  DestroyWindow(window);
  return 0;
}

}  // namespace

int Command(int argc, const wchar_t* const* argv) {
  if (argc < 2) return Fail("no command");
  const std::wstring command = argv[1];
  auto arg = [&](int i) -> const wchar_t* { return i < argc ? argv[i] : L""; };
  if (command == L"reg-get") return RegGet(arg(2), arg(3));
  if (command == L"reg-set") {
    std::wstring hex = arg(4);
    if (!hex.empty() && hex[0] == L'@') {  // the value's hex text in a file
      FILE* file = _wfopen(hex.c_str() + 1, L"r");
      if (file == nullptr) return Fail("cannot open the value file");
      hex.clear();
      for (int c; (c = std::fgetc(file)) != EOF;) hex.push_back(static_cast<wchar_t>(c));
      std::fclose(file);
    }
    return RegSet(arg(2), arg(3), hex);
  }
  if (command == L"reg-delete") {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, arg(2));
    return 0;
  }
  if (command == L"macro-write") {
    Win32Registry registry(HKEY_LOCAL_MACHINE);
    MacroStore store(registry);
    const std::vector<EventItem> events{MakeEventItem(kItemPress, 0x41), MakeEventItem(kItemRelease, 0x41)};
    const std::wstring name = arg(3);
    auto record = BuildMacroRecord(events, std::u16string(name.begin(), name.end()),
                                   static_cast<uint32_t>(std::wcstoul(arg(2), nullptr, 0)), u"1");
    return record && store.Save(*record) ? 0 : Fail("cannot write macro");
  }
  if (command == L"macro-list") {
    Win32Registry registry(HKEY_LOCAL_MACHINE);
    MacroStore store(registry);
    for (const MacroListEntry& entry : store.Enumerate()) {
      const std::wstring name(entry.name.begin(), entry.name.end());
      std::printf("%08x %ls\n", static_cast<unsigned>(entry.id), name.c_str());
    }
    return 0;
  }
  if (command == L"dos-path") {
    // Wine's own conversion, as winepath does it.
    using ToDos = WCHAR* (*)(const char*);
    const std::wstring unixPath = arg(2);
    const auto toDos = reinterpret_cast<ToDos>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (toDos == nullptr) return Fail("no path conversion");
    std::string narrow(unixPath.size() * 4 + 1, '\0');
    narrow.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, unixPath.c_str(), -1, narrow.data(),
                                                                static_cast<int>(narrow.size()), nullptr, nullptr)));
    WCHAR* dos = toDos(narrow.c_str());
    if (dos == nullptr) return Fail("cannot convert the path");
    std::printf("%ls\n", dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return 0;
  }
  if (command == L"processes") {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return Fail("cannot list the processes");
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
      if (_wcsicmp(entry.szExeFile, arg(2)) == 0) ++count;
    CloseHandle(snapshot);
    std::printf("%d\n", count);
    return 0;
  }
  if (command == L"foreground") return Foreground(static_cast<int>(std::wcstol(arg(2), nullptr, 10)));
  if (command == L"no-tray") return NoTray(static_cast<int>(std::wcstol(arg(2), nullptr, 10)));
  if (command == L"broadcast") {
    const UINT message = RegisterWindowMessageW(arg(2));
    return message != 0 && PostMessageW(HWND_BROADCAST, message, 0, 0) ? 0 : Fail("cannot broadcast");
  }

  // Questions about the moment look once; commands that act wait a while for their window.
  const bool once = command == L"sync" || command == L"active";
  HWND window = command == L"window" ? FindWindowW(nullptr, arg(2)) : FindTitled(arg(2), once ? 1 : 100);
  if (command == L"window") {
    RECT r;
    if (window == nullptr) {
      std::printf("none\n");
    } else {
      GetWindowRect(window, &r);
      std::printf("%s %ld %ld %ld %ld\n", IsWindowVisible(window) ? "visible" : "hidden", r.left, r.top,
                  r.right - r.left, r.bottom - r.top);
    }
    return 0;
  }
  if (window == nullptr) return Fail("no such window");
  if (command == L"tree") {
    EnumChildWindows(window, PrintChild, 0);
    return 0;
  }
  if (command == L"post") {
    PostMessageW(window, static_cast<UINT>(std::wcstoul(arg(3), nullptr, 0)),
                 static_cast<WPARAM>(std::wcstoull(arg(4), nullptr, 0)),
                 static_cast<LPARAM>(std::wcstoll(arg(5), nullptr, 0)));
    return 0;
  }
  if (command == L"send") {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, static_cast<UINT>(std::wcstoul(arg(3), nullptr, 0)),
                             static_cast<WPARAM>(std::wcstoull(arg(4), nullptr, 0)),
                             static_cast<LPARAM>(std::wcstoll(arg(5), nullptr, 0)), SMTO_NORMAL, 5000, &answer))
      return Fail("no answer");
    std::printf("%llu\n", static_cast<unsigned long long>(answer));
    return 0;
  }
  if (command == L"post-handle") {
    HWND other = FindTitled(arg(4), 100);
    if (other == nullptr) return Fail("no such window");
    PostMessageW(window, static_cast<UINT>(std::wcstoul(arg(3), nullptr, 0)), reinterpret_cast<WPARAM>(other),
                 static_cast<LPARAM>(std::wcstoll(arg(5), nullptr, 0)));
    return 0;
  }
  if (command == L"dialogs") {
    DialogCount count{window, 0, 0};
    GetWindowThreadProcessId(window, &count.process);
    EnumWindows(CountDialog, reinterpret_cast<LPARAM>(&count));
    std::printf("%d\n", count.count);
    return 0;
  }
  if (command == L"tray") {
    NOTIFYICONDATAW icon = IconOf(window, arg(3));
    // Changing nothing succeeds only for an icon the notification area holds.
    std::printf("%s\n", Shell_NotifyIconW(NIM_MODIFY, &icon) ? "present" : "absent");
    return 0;
  }
  if (command == L"tray-delete") {
    NOTIFYICONDATAW icon = IconOf(window, arg(3));
    return Shell_NotifyIconW(NIM_DELETE, &icon) ? 0 : Fail("no such icon");
  }
  if (command == L"device") return Device(window, std::wstring(arg(3)) == L"arrival", arg(4));
  if (command == L"pixels")
    return Pixels(window, std::wcstol(arg(3), nullptr, 10), std::wcstol(arg(4), nullptr, 10),
                  std::wcstol(arg(5), nullptr, 10), std::wcstol(arg(6), nullptr, 10));
  if (command == L"active") {
    HWND foreground = GetForegroundWindow();
    std::printf("%d\n", foreground != nullptr && (foreground == window || IsChild(foreground, window)) ? 1 : 0);
    return 0;
  }
  if (command == L"sync") {
    const UINT limit = *arg(3) ? static_cast<UINT>(std::wcstoul(arg(3), nullptr, 10)) : 30000;
    DWORD_PTR answer = 0;
    std::printf("%d\n", SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, limit, &answer) ? 1 : 0);
    return 0;
  }
  return Fail("unknown command");
}

// Commands from stdin until it closes: a line of UTF-8, the arguments separated by tabs.
int Serve(const wchar_t* self) {
  serving = true;
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  std::string line;
  for (int c; (c = std::fgetc(stdin)) != EOF;) {
    if (c != '\n') {
      if (c != '\r') line.push_back(static_cast<char>(c));
      continue;
    }
    std::wstring text(line.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text.data(), static_cast<int>(text.size()))));
    line.clear();
    std::vector<std::wstring> fields{self};
    for (std::size_t start = 0;;) {
      const std::size_t tab = text.find(L'\t', start);
      fields.push_back(text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
      if (tab == std::wstring::npos) break;
      start = tab + 1;
    }
    std::vector<const wchar_t*> args;
    for (const std::wstring& field : fields) args.push_back(field.c_str());
    const int result = Command(static_cast<int>(args.size()), args.data());
    std::printf("\x1e %d\n", result);
    std::fflush(stdout);
  }
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (std::wcsstr(self, L"shell_probe.exe") == nullptr) {
    FILE* file = _wfopen((std::wstring(self) + L".log").c_str(), L"a");
    if (file == nullptr) return Fail("cannot open the record");
    std::fprintf(file, "%ls\n", GetCommandLineW());
    std::fclose(file);
    return 0;
  }
  if (argc >= 2 && std::wcscmp(argv[1], L"serve") == 0) return Serve(self);
  return Command(argc, argv);
}
