#pragma once

#include <string>
#include <string_view>

// The one place where texts cross between the system's UTF-16 (char16_t, as the portable
// code keeps them) and the wchar_t of the Win32 calls. Each name says what it returns.

// A wchar_t copy of a UTF-16 text: for a call that needs a string of its own.
inline std::wstring ToWideString(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// A UTF-16 copy of a wchar_t text, as a Win32 call gave it.
inline std::u16string ToU16String(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

// Texts the program spells in plain ASCII (identifiers, file names), one unit a byte.
inline std::u16string AsciiToU16String(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back(c);
  return out;
}
inline std::wstring AsciiToWideString(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (unsigned char c : text) out.push_back(c);
  return out;
}

#ifdef _WIN32
// The text's own characters seen as wchar_t (the same 16-bit units on Windows), no copy:
// valid while the text lives unchanged.
inline const wchar_t* AsWideChars(const std::u16string& text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
#endif
