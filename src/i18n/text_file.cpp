#include "i18n/text_file.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "i18n/folded_names.h"
#include "i18n/text_platform.h"
#include "i18n/xml_reader.h"

namespace {

struct EncodingName {
  const char16_t* name;
  uint32_t codePage;
};

// Encoding names as declarations and meta tags spell them, with their code pages.
constexpr EncodingName kEncodingNames[] = {
    {u"ebcdic-cp-us", 37},
    {u"x-ebcdic-arabic", 420},
    {u"437", 437},
    {u"codepage437", 437},
    {u"cp437", 437},
    {u"cspc8", 437},
    {u"ibm437", 437},
    {u"asmo-708", 708},
    {u"dos-720", 720},
    {u"ibm737", 737},
    {u"cp500", 775},
    {u"ibm775", 775},
    {u"ibm850", 850},
    {u"cp852", 852},
    {u"ibm852", 852},
    {u"ibm857", 857},
    {u"ibm861", 861},
    {u"dos-862", 862},
    {u"cp866", 866},
    {u"ibm866", 866},
    {u"ibm869", 869},
    {u"cp870", 870},
    {u"dos-874", 874},
    {u"iso-8859-11", 874},
    {u"tis-620", 874},
    {u"windows-874", 874},
    {u"x-ebcdic-greekmodern", 875},
    {u"csshiftjis", 932},
    {u"cswindows31j", 932},
    {u"ms_kanji", 932},
    {u"shift-jis", 932},
    {u"shift_jis", 932},
    {u"x-ms-cp932", 932},
    {u"x-sjis", 932},
    {u"chinese", 936},
    {u"cn-gb", 936},
    {u"csgb2312", 936},
    {u"csgb231280", 936},
    {u"csiso58gb231280", 936},
    {u"gb2312", 936},
    {u"gb2312-80", 936},
    {u"gb231280", 936},
    {u"gb_2312-80", 936},
    {u"gbk", 936},
    {u"iso-ir-58", 936},
    {u"csksc56011987", 949},
    {u"euc-kr", 949},
    {u"iso-ir-149", 949},
    {u"korean", 949},
    {u"ks_c_5601", 949},
    {u"ks_c_5601-1987", 949},
    {u"ks_c_5601-1989", 949},
    {u"ks_c_5601_1987", 949},
    {u"ksc5601", 949},
    {u"ksc_5601", 949},
    {u"big5", 950},
    {u"cn-big5", 950},
    {u"csbig5", 950},
    {u"x-x-big5", 950},
    {u"cp1026", 1026},
    {u"x-ebcdic-cp-us-euro", 1140},
    {u"x-ebcdic-denmarknorway-euro", 1142},
    {u"x-ebcdic-finlandsweden-euro", 1143},
    {u"x-ebcdic-france", 1143},
    {u"x-ebcdic-germany-euro", 1143},
    {u"x-ebcdic-italy-euro", 1144},
    {u"x-ebcdic-spain-euro", 1145},
    {u"x-ebcdic-uk-euro", 1146},
    {u"x-ebcdic-france-euro", 1147},
    {u"x-ebcdic-international-euro", 1148},
    {u"x-ebcdic-icelandic-euro", 1149},
    {u"unicode", 1200},
    {u"utf-16", 1200},
    {u"unicodefffe", 1201},
    {u"windows-1250", 1250},
    {u"x-cp1250", 1250},
    {u"windows-1251", 1251},
    {u"x-cp1251", 1251},
    {u"iso-ir-6", 1252},
    {u"us", 1252},
    {u"windows-1252", 1252},
    {u"x-ansi", 1252},
    {u"windows-1253", 1253},
    {u"windows-1254", 1254},
    {u"iso_8859-8-i", 1255},
    {u"windows-1255", 1255},
    {u"cp1256", 1256},
    {u"windows-1256", 1256},
    {u"windows-1257", 1257},
    {u"windows-1258", 1258},
    {u"johab", 1361},
    {u"macintosh", 10000},
    {u"x-mac-japanese", 10001},
    {u"x-mac-chinesetrad", 10002},
    {u"x-mac-korean", 10003},
    {u"x-mac-arabic", 10004},
    {u"x-mac-hebrew", 10005},
    {u"x-mac-greek", 10006},
    {u"x-mac-cyrillic", 10007},
    {u"x-mac-chinesesimp", 10008},
    {u"x-mac-ce", 10029},
    {u"x-mac-icelandic", 10079},
    {u"x-mac-turkish", 10081},
    {u"x-chinese-cns", 20000},
    {u"x-chinese-eten", 20002},
    {u"x-ia5", 20105},
    {u"x-ia5-german", 20106},
    {u"x-ia5-swedish", 20107},
    {u"x-ia5-norwegian", 20108},
    {u"ansi_x3.4-1968", 20127},
    {u"ansi_x3.4-1986", 20127},
    {u"ascii", 20127},
    {u"cp367", 20127},
    {u"csascii", 20127},
    {u"ibm367", 20127},
    {u"iso-ir-6us", 20127},
    {u"iso646-us", 20127},
    {u"iso_646.irv:1991", 20127},
    {u"us-ascii", 20127},
    {u"x-ebcdic-germany", 20273},
    {u"x-ebcdic-denmarknorway", 20277},
    {u"x-ebcdic-finlandsweden", 20278},
    {u"x-ebcdic-italy", 20280},
    {u"x-ebcdic-spain", 20284},
    {u"x-ebcdic-uk", 20285},
    {u"x-ebcdic-japanesekatakana", 20290},
    {u"x-ebcdic-greek", 20423},
    {u"x-ebcdic-hebrew", 20424},
    {u"x-ebcdic-koreanextended", 20833},
    {u"x-ebcdic-thai", 20838},
    {u"cskoi8r", 20866},
    {u"koi", 20866},
    {u"koi8", 20866},
    {u"koi8-r", 20866},
    {u"koi8r", 20866},
    {u"x-ebcdic-icelandic", 20873},
    {u"x-ebcdic-cyrillicrussian", 20880},
    {u"x-ebcdic-turkish", 20905},
    {u"x-ebcdic-cyrillicserbianbulgarian", 21025},
    {u"koi8-ru", 21866},
    {u"koi8-u", 21866},
    {u"cp819", 28591},
    {u"ibm819", 28591},
    {u"iso-8859-1", 28591},
    {u"iso-ir-100", 28591},
    {u"iso8859-1", 28591},
    {u"iso_8859-1", 28591},
    {u"iso_8859-1:1987", 28591},
    {u"l1", 28591},
    {u"latin1", 28591},
    {u"csisolatin2", 28592},
    {u"iso-8859-2", 28592},
    {u"iso-ir-101", 28592},
    {u"iso8859-2", 28592},
    {u"iso_8859-2", 28592},
    {u"iso_8859-2:1987", 28592},
    {u"l2", 28592},
    {u"latin2", 28592},
    {u"csiso", 28593},
    {u"iso-8859-3", 28593},
    {u"iso-ir-109", 28593},
    {u"iso_8859-3", 28593},
    {u"iso_8859-3:1988", 28593},
    {u"l3", 28593},
    {u"latin3", 28593},
    {u"csisolatin4", 28594},
    {u"iso-8859-4", 28594},
    {u"iso-ir-110", 28594},
    {u"iso_8859-4", 28594},
    {u"iso_8859-4:1988", 28594},
    {u"l4", 28594},
    {u"latin4", 28594},
    {u"csisolatin5", 28595},
    {u"csisolatincyrillic", 28595},
    {u"cyrillic", 28595},
    {u"iso-8859-5", 28595},
    {u"iso-ir-144", 28595},
    {u"iso_8859-5", 28595},
    {u"iso_8859-5:1988", 28595},
    {u"l5", 28595},
    {u"arabic", 28596},
    {u"csisolatinarabic", 28596},
    {u"ecma-114", 28596},
    {u"iso-8859-6", 28596},
    {u"iso-ir-127", 28596},
    {u"iso_8859-6", 28596},
    {u"iso_8859-6:1987", 28596},
    {u"csisolatingreek", 28597},
    {u"ecma-118", 28597},
    {u"elot_928", 28597},
    {u"greek", 28597},
    {u"greek8", 28597},
    {u"iso-8859-7", 28597},
    {u"iso-ir-126", 28597},
    {u"iso_8859-7", 28597},
    {u"iso_8859-7:1987", 28597},
    {u"csisolatinhebrew", 28598},
    {u"hebrew", 28598},
    {u"iso-8859-8", 28598},
    {u"iso-ir-138", 28598},
    {u"iso_8859-8", 28598},
    {u"iso_8859-8:1988", 28598},
    {u"visual", 28598},
    {u"iso-8859-9", 28599},
    {u"iso-ir-148", 28599},
    {u"iso_8859-9", 28599},
    {u"iso_8859-9:1989", 28599},
    {u"latin5", 28599},
    {u"iso-8859-15", 28605},
    {u"iso_8859-15", 28605},
    {u"l9", 28605},
    {u"latin9", 28605},
    {u"x-europa", 29001},
    {u"iso-8859-8-i", 38598},
    {u"logical", 38598},
    {u"iso-2022-jp", 50220},
    {u"_iso-2022-jp", 50221},
    {u"csiso2022jp", 50221},
    {u"_iso-2022-jp$sio", 50222},
    {u"csiso2022kr", 50225},
    {u"iso-2022-kr", 50225},
    {u"x-ebcdic-japaneseandkana", 50930},
    {u"x-ebcdic-japaneseanduscanada", 50933},
    {u"x-ebcdic-koreanandkoreanextended", 50933},
    {u"x-ebcdic-simplifiedchinese", 50935},
    {u"x-ebcdic-traditionalchinese", 50937},
    {u"x-ebcdic-japaneseandjapaneselatin", 50939},
    {u"cseucpkdfmtjapanese", 51932},
    {u"euc-jp", 51932},
    {u"extended_unix_code_packed_format_for_japanese", 51932},
    {u"x-euc", 51932},
    {u"x-euc-jp", 51932},
    {u"euc-cn", 51936},
    {u"x-euc-cn", 51936},
    {u"cseuckr", 51949},
    {u"hz-gb-2312", 52936},
    {u"x-iscii-de", 57002},
    {u"x-iscii-be", 57003},
    {u"x-iscii-ta", 57004},
    {u"x-iscii-te", 57005},
    {u"x-iscii-as", 57006},
    {u"x-iscii-or", 57007},
    {u"x-iscii-ka", 57008},
    {u"x-iscii-ma", 57009},
    {u"x-iscii-gu", 57010},
    {u"x-iscii-pa", 57011},
    {u"csunicode11utf7", 65000},
    {u"unicode-1-1-utf-7", 65000},
    {u"utf-7", 65000},
    {u"x-unicode-2-0-utf-7", 65000},
    {u"unicode-1-1-utf-8", 65001},
    {u"unicode-2-0-utf-8", 65001},
    {u"utf-8", 65001},
    {u"x-unicode-2-0-utf-8", 65001},
};
static_assert(std::size(kEncodingNames) == 254);

constexpr std::size_t kEncodingBuckets = 150;

const std::array<std::vector<uint16_t>, kEncodingBuckets>& EncodingBuckets() {
  static const auto buckets = BuildFoldedIndex<kEncodingBuckets>(kEncodingNames);
  return buckets;
}

std::u16string Decimal(std::size_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

std::u16string_view Lower(std::u16string_view text, std::u16string& buffer) {
  buffer.assign(text);
  for (char16_t& c : buffer) c = FoldAscii(c);
  return buffer;
}

// The value of one attribute inside a tag's interior (the text after the name).
bool FindAttribute(std::u16string_view interior, std::u16string_view wanted, std::u16string& value) {
  std::size_t i = 0;
  const std::size_t n = interior.size();
  while (i < n) {
    while (i < n && (IsSpace(interior[i]) || interior[i] == u'/')) ++i;
    const std::size_t nameStart = i;
    while (i < n && !IsSpace(interior[i]) && interior[i] != u'=' && interior[i] != u'/') ++i;
    const std::u16string_view name = interior.substr(nameStart, i - nameStart);
    while (i < n && IsSpace(interior[i])) ++i;
    std::u16string_view attributeValue;
    if (i < n && interior[i] == u'=') {
      ++i;
      while (i < n && IsSpace(interior[i])) ++i;
      if (i < n && (interior[i] == u'"' || interior[i] == u'\'')) {
        const char16_t quote = interior[i];
        const std::size_t close = interior.find(quote, i + 1);
        const std::size_t end = close == std::u16string_view::npos ? n : close;
        attributeValue = interior.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < n && !IsSpace(interior[i]) && interior[i] != u'>') ++i;
        attributeValue = interior.substr(valueStart, i - valueStart);
      }
    } else if (name.empty()) {
      ++i;  // a stray character: step over it
      continue;
    }
    if (!name.empty() && XmlNamesEqualIgnoreCase(name, wanted)) {
      value.assign(attributeValue);
      return true;
    }
  }
  return false;
}

// Lenient UTF-8 decoding of the prefix for the sniffer: broken sequences become U+FFFD.
std::u16string DecodeUtf8Prefix(const uint8_t* bytes, std::size_t count) {
  std::u16string out;
  out.reserve(count);
  std::size_t i = 0;
  while (i < count) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    std::size_t extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC0 && b < 0xE0 ? 1 : 0;
    uint32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : (b & 0x1F);
    bool ok = extra > 0 && i + extra < count;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(u'\xFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

std::size_t RemoveZeros(std::vector<uint8_t>& bytes) {
  const auto end = std::remove(bytes.begin(), bytes.end(), uint8_t{0});
  const std::size_t removed = static_cast<std::size_t>(bytes.end() - end);
  bytes.erase(end, bytes.end());
  return removed;
}

}  // namespace

uint32_t CodePageOfEncoding(std::u16string_view name) {
  if (name.empty()) return 0;
  if (name.size() >= 6 && XmlNamesEqualIgnoreCase(name.substr(0, 6), u"UTF-32")) return 65005;
  if (name.size() >= 100) return 0;
  for (uint16_t i : EncodingBuckets()[FoldedSum(name) % kEncodingBuckets])
    if (XmlNamesEqualIgnoreCase(name, kEncodingNames[i].name)) return kEncodingNames[i].codePage;
  return 0;
}

bool IsUtf8Text(const uint8_t* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count && bytes[i] != 0) {
    const uint8_t b = bytes[i++];
    if (b < 0x80) continue;
    std::size_t following;
    if ((b & 0x20) == 0) following = 1;       // 10xxxxxx and 110xxxxx
    else if ((b & 0xF0) == 0xE0) following = 2;
    else if ((b & 0xF8) == 0xF0) following = 3;
    else return false;
    for (std::size_t k = 0; k < following; ++k) {
      if (i >= count || bytes[i] < 0x80) return false;
      ++i;
    }
  }
  return true;
}

std::u16string SniffDeclaredEncoding(std::u16string_view text) {
  bool tagExamined = false;
  bool firstStartTag = true;
  std::size_t pos = 0;
  XmlNode node;
  std::u16string lower;
  for (;;) {
    const int kind = XmlTokenize(text, pos, node);
    if (kind < 0) return {};
    pos = node.start + node.length;
    if (kind == kXmlProcessingInstruction && !tagExamined) {
      const std::u16string_view body = text.substr(node.start + 2, node.length - 4);
      std::size_t wordEnd = 0;
      while (wordEnd < body.size() && !IsSpace(body[wordEnd])) ++wordEnd;
      if (!XmlNamesEqualIgnoreCase(body.substr(0, wordEnd), u"xml")) continue;
      std::u16string value;
      if (FindAttribute(body.substr(wordEnd), u"encoding", value)) return value;
      return {};
    }
    if (kind == kXmlEndTag) {
      const std::size_t nameLength = XmlNameLength(text, node.start + 2);
      if (XmlNamesEqualIgnoreCase(text.substr(node.start + 2, nameLength), u"head")) return {};
      continue;
    }
    if (kind != kXmlStartTag) continue;
    tagExamined = true;
    const std::size_t nameLength = XmlNameLength(text, node.start + 1);
    const std::u16string_view name = text.substr(node.start + 1, nameLength);
    if (firstStartTag) {
      firstStartTag = false;
      if (!XmlNamesEqualIgnoreCase(name, u"html")) return {};
      continue;
    }
    if (!XmlNamesEqualIgnoreCase(name, u"meta")) continue;
    // The tag's interior: after the name, without the closing ">".
    const std::u16string_view interior = text.substr(node.start + 1 + nameLength, node.length - 2 - nameLength);
    std::u16string equiv;
    if (!FindAttribute(interior, u"http-equiv", equiv) || !XmlNamesEqualIgnoreCase(equiv, u"Content-Type")) continue;
    std::u16string content;
    if (!FindAttribute(interior, u"content", content)) return {};
    const std::u16string_view folded = Lower(content, lower);
    const std::size_t charset = folded.find(u"charset");
    if (charset == std::u16string_view::npos) return {};
    std::size_t i = charset + 7;
    while (i < content.size() && IsSpace(content[i])) ++i;
    if (i >= content.size() || content[i] != u'=') return {};
    ++i;
    while (i < content.size() && IsSpace(content[i])) ++i;
    const std::size_t wordStart = i;
    while (i < content.size() && !IsSpace(content[i]) && content[i] != u';' && content[i] != u'"' &&
           content[i] != u'\'' && content[i] != u',')
      ++i;
    return content.substr(wordStart, i - wordStart);
  }
}

bool CXmlReader::LoadFile(std::u16string_view path, uint32_t& flags) {
  m_doc.clear();
  flags = (flags | kFlagReadMode) & ~(kFlagUtf8Mark | kFlagUtf16LeMark | kFlagUtf16BeMark);
  std::vector<uint8_t> bytes;
  std::u16string error;
  if (!ReadBinaryFile(path, bytes, error)) {
    m_status = std::move(error);
    flags &= ~kFlagReadMode;
    return false;
  }
  return LoadBytes(bytes, flags);
}

bool CXmlReader::LoadBytes(std::span<const uint8_t> bytes, uint32_t& flags) {
  m_doc.clear();
  flags = (flags | kFlagReadMode) & ~(kFlagUtf8Mark | kFlagUtf16LeMark | kFlagUtf16BeMark);
  std::size_t pos = 0;
  std::size_t unit = 1;
  std::u16string encoding;
  const std::size_t size = bytes.size();
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    encoding = u"UTF-8";
    flags |= kFlagUtf8Mark;
    pos = 3;
  } else if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    encoding = u"UTF-16LE";
    flags |= kFlagUtf16LeMark;
    pos = 2;
    unit = 2;
  } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    encoding = u"UTF-16BE";
    flags |= kFlagUtf16BeMark;
    pos = 2;
    unit = 2;
  }
  const bool marked = pos > 0;
  if (!marked) {
    const std::u16string prefix = DecodeUtf8Prefix(bytes.data(), std::min<std::size_t>(size, 1024));
    encoding = SniffDeclaredEncoding(prefix);
    if (encoding.empty() && size > 0 && bytes[0] == '<') encoding = u"UTF-8";
  }
  std::u16string status;
  if (!encoding.empty()) status = encoding + (marked ? u" BOM +" : u"") + u" ";

  std::u16string readStatus;
  bool ok = true;
  const std::size_t rest = size - pos;
  if (rest == 0) {
    readStatus = u"0 length ";
  } else if (unit == 2) {
    const std::size_t units = rest / 2;
    readStatus = u"length " + Decimal(units) + u" ";
    m_doc.reserve(units + rest / 200);
    std::size_t nulls = 0;
    const bool swap = (flags & kFlagUtf16BeMark) != 0;
    for (std::size_t k = 0; k < units; ++k) {
      const uint8_t a = bytes[pos + 2 * k];
      const uint8_t b = bytes[pos + 2 * k + 1];
      const char16_t c = swap ? static_cast<char16_t>((a << 8) | b) : static_cast<char16_t>(a | (b << 8));
      if (c == 0) ++nulls;
      else m_doc.push_back(c);
    }
    if (nulls) readStatus += u"(" + Decimal(nulls) + u" nulls removed) ";
    if (swap) readStatus += u"endian swap ";
  } else {
    std::vector<uint8_t> body(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
    readStatus = u"length " + Decimal(body.size()) + u" ";
    const std::size_t nulls = RemoveZeros(body);
    if (nulls) readStatus += u"(" + Decimal(nulls) + u" nulls removed) ";
    if (encoding.empty()) {
      if (IsUtf8Text(body.data(), body.size())) encoding = u"UTF-8";
      readStatus += u"(used UTF-8 detection) ";
    }
    const uint32_t codePage = CodePageOfEncoding(encoding);
    if (codePage == 1200 || codePage == 1201 || codePage == 65005) {
      // Wide text without a byte-order mark cannot be read as single bytes.
      readStatus += u"(" + encoding + u" without byte order mark is not supported) ";
      ok = false;
    } else {
      CodePageToUtf16(codePage, body.data(), body.size(), m_doc);
      readStatus += u"to " + Decimal(m_doc.size()) + u" wide chars ";
    }
  }
  if (status.empty()) status = encoding.empty() ? std::u16string(u"ANSI ") : encoding + u" ";
  m_status = status + readStatus;
  flags &= ~kFlagReadMode;
  if (!ok) m_doc.clear();
  return ok;
}
