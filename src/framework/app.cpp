#include "framework/app.h"

#include <objidl.h>
#include <gdiplus.h>

namespace {
ULONG_PTR StartGdiplus() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 0;
  return token;
}
}  // namespace

CWinApp::CWinApp() : gdiplusToken_(StartGdiplus()) {}

CWinApp::~CWinApp() {
  if (gdiplusToken_ != 0) Gdiplus::GdiplusShutdown(gdiplusToken_);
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

CGdiplusSession::CGdiplusSession() : token_(StartGdiplus()) {}

CGdiplusSession::~CGdiplusSession() {
  if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
}
