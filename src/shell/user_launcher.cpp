#include "shell/user_launcher.h"

#include <windows.h>
#include <exdisp.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

namespace {

std::wstring WideString(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

bool ProcessIsElevated() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
  ::CloseHandle(token);
  return elevated;
}

// Releases a COM interface at the end of a scope.
template <typename T>
struct ComPointer {
  T* p = nullptr;
  ~ComPointer() {
    if (p != nullptr) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The desktop shell's own automation object: what it starts runs in the shell's process,
// at the rights of the user logged on to the desktop.
bool ShellDispatchExecute(const std::wstring& file, const std::wstring& arguments) {
  const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  bool started = false;
  do {
    ComPointer<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  reinterpret_cast<void**>(&windows))))
      break;
    VARIANT location{};
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT empty{};
    long desktopWindow = 0;
    ComPointer<IDispatch> desktop;
    if (windows->FindWindowSW(&location, &empty, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH, &desktop) != S_OK ||
        !desktop)
      break;
    ComPointer<IServiceProvider> provider;
    if (FAILED(desktop->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&provider)))) break;
    ComPointer<IShellBrowser> browser;
    if (FAILED(provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, reinterpret_cast<void**>(&browser))))
      break;
    ComPointer<IShellView> view;
    if (FAILED(browser->QueryActiveShellView(&view))) break;
    ComPointer<IDispatch> viewDispatch;
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(&viewDispatch)))) break;
    ComPointer<IShellFolderViewDual> folderView;
    if (FAILED(viewDispatch->QueryInterface(IID_IShellFolderViewDual, reinterpret_cast<void**>(&folderView)))) break;
    ComPointer<IDispatch> application;
    if (FAILED(folderView->get_Application(&application))) break;
    ComPointer<IShellDispatch2> shell;
    if (FAILED(application->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(&shell)))) break;
    BSTR fileText = ::SysAllocString(file.c_str());
    VARIANT args{};
    args.vt = VT_BSTR;
    args.bstrVal = ::SysAllocString(arguments.c_str());
    VARIANT folder{}, operation{}, show{};
    operation.vt = VT_BSTR;
    operation.bstrVal = ::SysAllocString(L"open");
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    started = fileText != nullptr && SUCCEEDED(shell->ShellExecute(fileText, args, folder, operation, show));
    ::SysFreeString(fileText);
    ::VariantClear(&args);
    ::VariantClear(&operation);
  } while (false);
  if (SUCCEEDED(init)) ::CoUninitialize();
  return started;
}

}  // namespace

bool CUserLauncher::StartProgram(std::u16string_view application, std::u16string_view commandLine) {
  const std::wstring program = WideString(application);
  std::wstring command = WideString(commandLine);
  // The shell takes the arguments apart from the program: what follows the first word.
  const std::size_t blank = command.find(L' ');
  const std::wstring arguments = blank == std::wstring::npos ? std::wstring() : command.substr(blank + 1);
  lastUnelevated_ = ProcessIsElevated() && ShellDispatchExecute(program, arguments);
  if (lastUnelevated_) return true;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

bool CUserLauncher::Open(std::u16string_view target) {
  const std::wstring text = WideString(target);
  lastUnelevated_ = ProcessIsElevated() && ShellDispatchExecute(text, std::wstring());
  if (lastUnelevated_) return true;
  return reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) >
         32;
}

bool CUserLauncher::PlaySoundFile(std::u16string_view file) {
  // Played by this program: a sound file is read, never run.
  lastUnelevated_ = false;
  const std::wstring path = WideString(file);
  return ::PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

bool CUserLauncher::FileExists(std::u16string_view path) {
  const DWORD attributes = ::GetFileAttributesW(WideString(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool CUserLauncher::IsOnNetworkDrive(std::u16string_view path) {
  while (!path.empty() && (path.front() == u' ' || path.front() == u'"')) path.remove_prefix(1);
  if (path.size() < 2 || path[1] != u':') return false;
  const wchar_t root[] = {static_cast<wchar_t>(path[0]), L':', L'\\', L'\0'};
  return ::GetDriveTypeW(root) == DRIVE_REMOTE;
}
