// The texts a user reads in the visible top-level windows of a title (a message box's
// text is the window text of one of its children), one line each, in UTF-8:
//   window_texts TITLE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void PrintUtf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}

std::wstring TextOf(HWND window) {
  wchar_t text[2048] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 3000, &ignored);
  return text;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  if (IsWindowVisible(child)) PrintUtf8(TextOf(child));
  return TRUE;
}

BOOL CALLBACK PrintTitled(HWND window, LPARAM title) {
  if (IsWindowVisible(window) && TextOf(window) == reinterpret_cast<const wchar_t*>(title))
    EnumChildWindows(window, PrintChild, 0);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_texts TITLE\n");
    return 2;
  }
  EnumWindows(PrintTitled, reinterpret_cast<LPARAM>(argv[1]));
  return 0;
}
