#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Encoding detection of the text loader (CXmlReader::LoadFile).

// The Windows code page of an encoding name (0 = the system's ANSI code page, also for
// unknown names; names beginning with "UTF-32" give 65005).
uint32_t CodePageOfEncoding(std::u16string_view name);

// The lenient UTF-8 test: lead bytes announce how many following bytes carry the top bit.
bool IsUtf8Text(const uint8_t* bytes, std::size_t count);

// The encoding an XML declaration or an HTML meta tag in text names; empty when none.
std::u16string SniffDeclaredEncoding(std::u16string_view text);
