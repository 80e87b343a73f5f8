#include "framework/app.h"

#include <objidl.h>
#include <gdiplus.h>

namespace {
ULONG_PTR GdiplusToken() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 0;
  return token;
}

// The program's own GDI+ start, ended with the application object.
ULONG_PTR g_programGdiplus = 0;
}  // namespace

void StartGdiplus() {
  if (g_programGdiplus == 0) g_programGdiplus = GdiplusToken();
}

CWinApp::CWinApp(GdiplusStart gdiplus) {
  if (gdiplus == GdiplusStart::AtOnce) StartGdiplus();
}

CWinApp::~CWinApp() {
  if (g_programGdiplus != 0) Gdiplus::GdiplusShutdown(g_programGdiplus);
  g_programGdiplus = 0;
}

int CWinApp::Run() {
  if (InitInstance()) {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    exitCode_ = static_cast<int>(msg.wParam);
  }
  return ExitInstance();
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

CGdiplusSession::CGdiplusSession() : token_(GdiplusToken()) {}

CGdiplusSession::~CGdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}

void RestrictLibrarySearch() {
  // Looked up by name: systems without the update that brought it keep the older form.
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  constexpr DWORD kApplicationFolder = 0x00000200;  // LOAD_LIBRARY_SEARCH_APPLICATION_DIR
  constexpr DWORD kSystemFolder = 0x00000800;       // LOAD_LIBRARY_SEARCH_SYSTEM32
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto setDefault = kernel != nullptr ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(
                                                  ::GetProcAddress(kernel, "SetDefaultDllDirectories")))
                                            : nullptr;
  if (setDefault == nullptr || !setDefault(kApplicationFolder | kSystemFolder)) {
    // At least the current folder leaves the search.
    ::SetDllDirectoryW(L"");
  }
}
