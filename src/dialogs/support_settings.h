#pragma once

#include <string>
#include <string_view>

// The web address that the support page's visit button opens. It is kept in the program's
// settings file (skins\languagetype.ini, beside the language index) as
//   [support]
//   website=https://...
// A missing, empty, overlong or non-web value gives the default.
inline constexpr std::u16string_view kDefaultSupportAddress = u"https://www.example.com/support/";
inline constexpr std::u16string_view kSupportSection = u"support";
inline constexpr std::u16string_view kSupportAddressKey = u"website";
// Longer values are cut by the settings reader and cannot be trusted.
inline constexpr std::size_t kSupportAddressMaxLength = 2048;

// Only http and https addresses without blanks or control characters are opened: the value
// goes to the shell, which would run a program named there just as readily.
bool IsWebAddress(std::u16string_view text);

// programFolder ends with a backslash.
std::u16string ReadSupportAddress(std::u16string_view programFolder);
