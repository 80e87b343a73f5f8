#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The few system services the text loader and the language settings need. Windows uses
// the system's own functions; the native build has portable stand-ins so the core can be
// tested and fuzzed off Windows.

// Reads a whole file in binary mode. On failure, errorText receives the system's message
// for the error (its first line, at most 100 characters).
bool ReadBinaryFile(std::u16string_view path, std::vector<uint8_t>& bytes, std::u16string& errorText);

// Converts bytes of a Windows code page (0 = the system's ANSI code page) to UTF-16.
// Bytes that are not valid in the code page are converted as the system does; an
// unsupported code page gives an empty result and false.
bool CodePageToUtf16(uint32_t codePage, const uint8_t* bytes, std::size_t count, std::u16string& out);

// Profile-string (INI file) access: one value of one section.
std::u16string ReadIniString(std::u16string_view file, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue,
                                 std::size_t bufferChars);
bool WriteIniString(std::u16string_view file, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value);
