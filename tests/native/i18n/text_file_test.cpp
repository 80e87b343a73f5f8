#include "i18n/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "i18n/xml_reader.h"

namespace {

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else out += "\\u" + std::to_string(static_cast<unsigned>(c));
  }
  return out;
}

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

struct LoadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  bool ok;
  std::u16string status;
  std::u16string document;
  uint32_t markFlags;
};

TEST(LoadFile, DetectionPathsAndStatusTexts) {
  using R = CXmlReader;
  const LoadCase cases[] = {
      {"empty file", {}, true, u"ANSI 0 length ", u"", 0},
      {"UTF-16LE mark", {0xFF, 0xFE, '<', 0, 'r', 0, '/', 0, '>', 0}, true, u"UTF-16LE BOM + length 4 ", u"<r/>",
       R::kFlagUtf16LeMark},
      {"UTF-16LE with a zero unit", {0xFF, 0xFE, '<', 0, 0, 0, 'r', 0, '/', 0, '>', 0}, true,
       u"UTF-16LE BOM + length 5 (1 nulls removed) ", u"<r/>", R::kFlagUtf16LeMark},
      {"UTF-16LE odd byte", {0xFF, 0xFE, 'a', 0, 'b'}, true, u"UTF-16LE BOM + length 1 ", u"a", R::kFlagUtf16LeMark},
      {"UTF-16BE mark", {0xFE, 0xFF, 0, '<', 0x04, 0x1F, 0, '>'}, true, u"UTF-16BE BOM + length 3 endian swap ",
       u"<\u041f>", R::kFlagUtf16BeMark},
      {"UTF-8 mark", Bytes("\xEF\xBB\xBF<r>\xC3\xA9</r>"), true, u"UTF-8 BOM + length 9 to 8 wide chars ",
       u"<r>\u00e9</r>", R::kFlagUtf8Mark},
      {"UTF-8 mark only", Bytes("\xEF\xBB\xBF"), true, u"UTF-8 BOM + 0 length ", u"", R::kFlagUtf8Mark},
      {"first byte rule", Bytes("<r>\xC3\xA9</r>"), true, u"UTF-8 length 9 to 8 wide chars ", u"<r>\u00e9</r>", 0},
      {"detection fails: ANSI", Bytes(" <r>\xE9</r>"), true, u"ANSI length 9 (used UTF-8 detection) to 9 wide chars ",
       u" <r>\u00e9</r>", 0},
      {"detection passes", Bytes(" <r>\xC3\xA9</r>"), true,
       u"UTF-8 length 10 (used UTF-8 detection) to 9 wide chars ", u" <r>\u00e9</r>", 0},
      {"zero bytes", Bytes(std::string_view("<r>\0a</r>", 9)), true, u"UTF-8 length 9 (1 nulls removed) to 8 wide chars ",
       u"<r>a</r>", 0},
      {"declared windows-1251", Bytes("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xCF\xF0</r>"), true,
       u"windows-1251 length 54 to 54 wide chars ", u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\u041f\u0440</r>",
       0},
      {"declared koi8-u", Bytes("<?xml encoding='KOI8-U'?><r>\xA4</r>"), true, u"KOI8-U length 33 to 33 wide chars ",
       u"<?xml encoding='KOI8-U'?><r>\u0454</r>", 0},
      {"html meta charset",
       Bytes("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-5\"></head>\xBF</html>"),
       true, u"iso-8859-5 length 99 to 99 wide chars ",
       u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-5\"></head>\u041f</html>", 0},
      {"UTF-16 declared without mark", Bytes("<?xml version='1.0' encoding='utf-16'?><r/>"), false,
       u"utf-16 length 43 (utf-16 without byte order mark is not supported) ", u"", 0},
      {"UTF-32 declared without mark", Bytes("<?xml encoding=\"UTF-32LE\"?><r/>"), false,
       u"UTF-32LE length 31 (UTF-32LE without byte order mark is not supported) ", u"", 0},
  };
  CXmlReader reader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t flags = R::kFlagUtf16BeMark | R::kFlagUtf8Mark;  // marks of an earlier file
    EXPECT_EQ(reader.LoadBytes(c.bytes, flags), c.ok);
    EXPECT_EQ(Narrow(reader.Status()), Narrow(c.status));
    EXPECT_EQ(Narrow(reader.Document()), Narrow(c.document));
    EXPECT_EQ(flags, c.markFlags);
  }
}

TEST(LoadFile, EmptyFileThenParse) {
  CXmlReader reader;
  uint32_t flags = 0;
  ASSERT_TRUE(reader.LoadBytes({}, flags));
  EXPECT_FALSE(reader.ParseDocument());
  EXPECT_EQ(Narrow(reader.Status()), "ANSI 0 length  Empty document");
}

TEST(LoadFile, BigEndianThenUtf8ThroughTheSameReader) {
  CXmlReader reader;
  uint32_t flags = 0;
  const std::vector<uint8_t> big = {0xFE, 0xFF, 0, '<', 0, 'r', 0, '/', 0, '>'};
  ASSERT_TRUE(reader.LoadBytes(big, flags));
  EXPECT_EQ(reader.Document(), u"<r/>");
  const auto utf8 = Bytes("<r>\xC3\xA9</r>");
  ASSERT_TRUE(reader.LoadBytes(utf8, flags));
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(reader.Document(), u"<r>\u00e9</r>");
}

TEST(LoadFile, FromDiskAndMissingFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("tavix_text_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "a.xml";
  {
    std::ofstream out(path, std::ios::binary);
    out << "\xFF\xFE<\0r\0/\0>\0"s;
  }
  CXmlReader reader;
  uint32_t flags = 0;
  EXPECT_TRUE(reader.LoadFile(path.u16string(), flags));
  EXPECT_EQ(reader.Document(), u"<r/>");
  EXPECT_EQ(flags, CXmlReader::kFlagUtf16LeMark);
  EXPECT_TRUE(reader.ParseDocument());

  EXPECT_FALSE(reader.LoadFile((dir / "missing.xml").u16string(), flags));
  EXPECT_TRUE(reader.Document().empty());
  EXPECT_FALSE(reader.Status().empty());
  EXPECT_EQ(reader.Status().find(u'\n'), std::u16string::npos);
  EXPECT_LE(reader.Status().size(), 100u);
  std::filesystem::remove_all(dir);
}

TEST(EncodingDetection, CodePagesOfNames) {
  const struct {
    std::u16string name;
    uint32_t codePage;
  } cases[] = {
      {u"", 0},           {u"UTF-8", 65001},     {u"utf-32le", 65005},   {u"UTF-32", 65005},
      {u"Windows-1251", 1251}, {u"KOI8-U", 21866}, {u"x-unknown", 0}, {u"unicodefffe", 1201},
      {u"_iso-2022-jp$sio", 50222}, {u"Shift_JIS", 932}, {u"ISO-8859-1", 28591}, {u"us-ascii", 20127},
      {u"extended_unix_code_packed_format_for_japanese", 51932}, {std::u16string(100, u'a'), 0},
      {u"utf-16", 1200}, {u"GB2312", 936}, {u"big5", 950},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    EXPECT_EQ(CodePageOfEncoding(c.name), c.codePage);
  }
}

TEST(EncodingDetection, Utf8Test) {
  const struct {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"abc", true},           {"\xC3\xA9", true},      {"\xC3\x41", false}, {"\xE2\x82\xAC", true},
      {"\xE2\x82", false},     {"\xF0\x9F\x98\x80", true}, {"\xF8\x80\x80\x80\x80", false},
      {"\xC3\xC3", true},      {"\x80\x80", true},      {"\xC0\x80", true},  {std::string("a\0\xFF", 3), true},
      {"\xF0\x9F\x98", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsUtf8Text(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.utf8);
  }
}

TEST(EncodingDetection, DeclarationSniffer) {
  const struct {
    std::u16string text;
    std::u16string encoding;
  } cases[] = {
      {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", u"ISO-8859-1"},
      {u"<?xml version='1.0'?><r/>", u""},
      {u"<?XML encoding=latin1?>", u"latin1"},
      {u"<!-- c --><?xml encoding='a'?>", u"a"},
      {u"<?other encoding='a'?><?xml encoding='b'?>", u"b"},
      {u"<r/><?xml encoding='a'?>", u""},
      {u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>",
       u"windows-1251"},
      {u"<HTML><META HTTP-EQUIV=content-type CONTENT='text/html;charset = gbk'>", u"gbk"},
      {u"<html><meta name=x><meta http-equiv='Content-Type' content='text/html'><meta http-equiv='Content-Type' "
       u"content='charset=b'>",
       u""},
      {u"<html><head></head><meta http-equiv='Content-Type' content='charset=x'>", u""},
      {u"<root><meta http-equiv='Content-Type' content='charset=x'>", u""},
      {u"<1><?xml encoding='a'?>", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    EXPECT_EQ(Narrow(SniffDeclaredEncoding(c.text)), Narrow(c.encoding));
  }
}

}  // namespace
