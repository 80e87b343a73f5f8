#include "shell/foreground_program.h"

#include <windows.h>

#include "shell/shell_rules.h"

std::wstring ForegroundProgramName(HWND foreground) {
  DWORD processId = 0;
  if (foreground != nullptr) ::GetWindowThreadProcessId(foreground, &processId);
  std::wstring name;
  // Limited query rights are granted for programs of other users and higher integrity too,
  // and the image name needs no access to the other program's modules.
  HANDLE process = processId != 0 ? ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId) : nullptr;
  if (process != nullptr) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (::QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
      const std::u16string image(path.begin(), path.begin() + length);
      const std::u16string_view base = ProgramBaseName(image);
      name.assign(base.begin(), base.end());
    }
    ::CloseHandle(process);
  }
  return name.empty() ? L"Unknow" : name;
}
