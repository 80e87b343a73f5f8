#include "dialogs/support_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "i18n/language.h"

namespace {

namespace fs = std::filesystem;

TEST(SupportAddress, OnlyWebAddressesAreTaken) {
  const struct {
    std::u16string text;
    bool web;
  } cases[] = {
      {u"https://www.example.com/support/", true},
      {u"HTTP://example.org", true},
      {u"http://", false},
      {u"", false},
      {u"www.example.com", false},
      {u"C:\\Windows\\System32\\calc.exe", false},
      {u"file:///C:/Windows/notepad.exe", false},
      {u"https://example.com/a b", false},
      {u"https://example.com/\"x\"", false},
      {u"https://example.com/\x0001", false},
      {u"https://" + std::u16string(kSupportAddressMaxLength - 8, u'a'), true},
      {u"https://" + std::u16string(kSupportAddressMaxLength - 7, u'a'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + static_cast<long>(std::min<std::size_t>(c.text.size(), 40))));
    EXPECT_EQ(IsWebAddress(c.text), c.web);
  }
}

TEST(SupportAddress, ReadFromTheSettingsFileBesideTheLanguage) {
  const fs::path dir = fs::temp_directory_path() / "tavix_support_address";
  fs::remove_all(dir);
  fs::create_directories(dir / "skins");
  const std::u16string folder = dir.u16string() + u"\\";
  const std::u16string fallback(kDefaultSupportAddress);
  const struct {
    const char* settings;
    std::u16string address;
  } cases[] = {
      {nullptr, fallback},
      {"[languagetype]\r\nvalue=5\r\n", fallback},
      {"[languagetype]\r\nvalue=5\r\n[support]\r\nwebsite=https://keyboards.example.net/help\r\n",
       u"https://keyboards.example.net/help"},
      {"[support]\r\nwebsite=\r\n", fallback},
      {"[support]\r\nwebsite=notepad.exe\r\n", fallback},
      {"[support]\r\nwebsite=http://intranet/kb\r\n", u"http://intranet/kb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no file");
    fs::remove(dir / "skins" / "languagetype.ini");
    if (c.settings) std::ofstream(dir / "skins" / "languagetype.ini", std::ios::binary) << c.settings;
    EXPECT_EQ(ReadSupportAddress(folder), c.address);
  }
  // An address too long for the reader's buffer is not cut into something else.
  std::ofstream(dir / "skins" / "languagetype.ini", std::ios::binary)
      << "[support]\r\nwebsite=https://" << std::string(kSupportAddressMaxLength, 'a') << "\r\n";
  EXPECT_EQ(ReadSupportAddress(folder), fallback);
  // The language index beside it is still read as before.
  std::ofstream(dir / "skins" / "languagetype.ini", std::ios::binary)
      << "[languagetype]\r\nvalue=7\r\n[support]\r\nwebsite=https://example.com/\r\n";
  EXPECT_EQ(ReadLanguageIndex(folder), 7);
  fs::remove_all(dir);
}

}  // namespace
