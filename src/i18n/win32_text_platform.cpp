// The text loader's system services on Windows.
#include <windows.h>

#include "i18n/text_platform.h"
#include "i18n/wide_text.h"

namespace {

// The system's message for an error code: its first line, at most 100 characters.
std::u16string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  for (DWORD i = 0; i < length && buffer[i] != L'\r' && buffer[i] != L'\n' && text.size() < 100; ++i)
    text.push_back(static_cast<char16_t>(buffer[i]));
  if (buffer) LocalFree(buffer);
  if (text.empty()) text = u"Error";
  return text;
}

}  // namespace

bool ReadBinaryFile(std::u16string_view path, std::vector<uint8_t>& bytes, std::u16string& errorText) {
  bytes.clear();
  HANDLE file = CreateFileW(ToWideString(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errorText = SystemMessage(GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart < 0x40000000;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                           read == bytes.size());
  }
  if (!ok) {
    const DWORD error = GetLastError();
    errorText = SystemMessage(error ? error : ERROR_READ_FAULT);
    bytes.clear();
  }
  CloseHandle(file);
  return ok;
}

bool CodePageToUtf16(uint32_t codePage, const uint8_t* bytes, std::size_t count, std::u16string& out) {
  out.clear();
  if (count == 0) return true;
  if (count > 0x3FFFFFFF) return false;
  const char* in = reinterpret_cast<const char*>(bytes);
  const int n = MultiByteToWideChar(codePage, 0, in, static_cast<int>(count), nullptr, 0);
  if (n <= 0) return false;
  out.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(n) / 100);
  out.resize(static_cast<std::size_t>(n));
  const int written =
      MultiByteToWideChar(codePage, 0, in, static_cast<int>(count), reinterpret_cast<wchar_t*>(out.data()), n);
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return written > 0;
}

std::u16string ReadIniString(std::u16string_view file, std::u16string_view section, std::u16string_view key,
                                 std::u16string_view defaultValue, std::size_t bufferChars) {
  std::wstring buffer(bufferChars ? bufferChars : 1, L'\0');
  const DWORD length = GetPrivateProfileStringW(ToWideString(section).c_str(), ToWideString(key).c_str(),
                                                ToWideString(defaultValue).c_str(), buffer.data(),
                                                static_cast<DWORD>(buffer.size()), ToWideString(file).c_str());
  return std::u16string(buffer.begin(), buffer.begin() + length);
}

bool WriteIniString(std::u16string_view file, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value) {
  return WritePrivateProfileStringW(ToWideString(section).c_str(), ToWideString(key).c_str(),
                                    ToWideString(value).c_str(), ToWideString(file).c_str()) != FALSE;
}
