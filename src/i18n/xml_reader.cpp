#include "i18n/xml_reader.h"
#include "i18n/folded_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Characters that end an element name, and those a start-tag scan must stop at.
constexpr std::array<bool, 128> AsciiSet(std::u16string_view chars) {
  std::array<bool, 128> set{};
  for (char16_t c : chars) set[c] = true;
  return set;
}
constexpr auto kNameEnds = AsciiSet(u" \t\n\r<>=\\/?!\"';");
constexpr auto kTagStops = AsciiSet(u">\"'");

bool EndsName(char16_t c) { return c < 128 && kNameEnds[c]; }

// Offset of the next c at or after i, or n. Eight units at a time where SSE2 is there.
std::size_t FindUnit(const char16_t* p, std::size_t i, std::size_t n, char16_t c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  while (i + 8 <= n) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    i += 8;
  }
#endif
  while (i < n && p[i] != c) ++i;
  return i;
}

bool StartsName(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u':' || c == u'_' ||
         c >= u'{';
}

std::u16string Decimal(std::size_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

std::u16string Unterminated(const char16_t* kindName, std::size_t offset) {
  return std::u16string(kindName) + u" at offset " + Decimal(offset) + u" unterminated";
}

std::u16string Incorrect(const char16_t* what, std::size_t offset) {
  return std::u16string(u"Incorrect ") + what + u" at offset " + Decimal(offset);
}

std::size_t Find(std::u16string_view text, std::u16string_view what, std::size_t from) {
  return from > text.size() ? npos : text.find(what, from);
}

// An order in which exactly the names that compare equal under the document's flags are
// equivalent: in the case-insensitive mode ASCII letters fold until a non-ASCII character
// has matched, as in XmlNamesEqualIgnoreCase.
struct NameOrder {
  bool ignoreCase = false;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    bool folding = ignoreCase;
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t x = folding ? FoldAscii(a[i]) : a[i];
      const char16_t y = folding ? FoldAscii(b[i]) : b[i];
      if (x != y) return x < y;
      if (a[i] >= 0x80) folding = false;
    }
    return a.size() < b.size();
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Tokenizer

std::size_t XmlNameLength(std::u16string_view text, std::size_t offset) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t end = offset;
  while (end < n && !EndsName(p[end])) ++end;
  return end - offset;
}

int XmlTokenize(std::u16string_view text, std::size_t offset, XmlNode& node, std::u16string* error) {
  const std::size_t n = text.size();
  node = XmlNode{};
  node.start = offset;
  if (offset >= n) {
    node.kind = kXmlEnd;
    return kXmlEnd;
  }
  const char16_t* p = text.data();

  auto fail = [&](std::u16string message, std::size_t end) {
    if (error) *error = std::move(message);
    node.kind = kXmlError;
    node.length = end - offset;
    return kXmlError;
  };
  // After a malformed opener: the stretch up to and including the next ">".
  auto skipToClose = [&]() {
    const std::size_t close = text.find(u'>', offset);
    return close == npos ? n : close + 1;
  };
  auto finish = [&](int kind, std::size_t end) {
    node.kind = kind;
    node.length = end - offset;
    return kind;
  };

  if (p[offset] != u'<') {
    std::size_t i = offset;
    while (i < n && IsSpace(p[i])) ++i;
    if (i == n || p[i] == u'<') return finish(kXmlWhiteSpace, i);
    return finish(kXmlText, FindUnit(p, i, n, u'<'));
  }

  if (offset + 1 >= n) return fail(Unterminated(u"tag", offset), n);
  const char16_t c1 = p[offset + 1];

  if (c1 == u'/') {
    const std::size_t close = FindUnit(p, offset + 2, n, u'>');
    if (close == n) return fail(Unterminated(u"Element end tag", offset), n);
    return finish(kXmlEndTag, close + 1);
  }
  if (c1 == u'?') {
    const std::size_t close = Find(text, u"?>", offset + 2);
    if (close == npos) return fail(Unterminated(u"Processing instruction", offset), n);
    return finish(kXmlProcessingInstruction, close + 2);
  }
  if (c1 == u'!') {
    if (offset + 2 >= n) return fail(Unterminated(u"tag", offset), n);
    const char16_t c2 = p[offset + 2];
    if (c2 == u'-') {
      if (offset + 3 >= n) return fail(Unterminated(u"tag", offset), n);
      if (p[offset + 3] != u'-') return fail(Incorrect(u"comment tag", offset), skipToClose());
      const std::size_t close = Find(text, u"-->", offset + 4);
      if (close == npos) return fail(Unterminated(u"Comment", offset), n);
      return finish(kXmlComment, close + 3);
    }
    if (c2 == u'[') {
      if (offset + 3 >= n) return fail(Unterminated(u"tag", offset), n);
      if (p[offset + 3] != u'C') return fail(Incorrect(u"tag", offset), skipToClose());
      const std::size_t close = Find(text, u"]]>", offset + 4);
      if (close == npos) return fail(Unterminated(u"CDATA Section", offset), n);
      return finish(kXmlCData, close + 3);
    }
    if (c2 == u'D' || c2 == u'E' || c2 == u'A' || c2 == u'N') {
      // Quoted strings and nested declarations ("<!ENTITY ...>") are passed over.
      std::size_t depth = 0;
      for (std::size_t i = offset + 2; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'"' || c == u'\'') {
          const std::size_t close = text.find(c, i + 1);
          if (close == npos) break;
          i = close;
        } else if (c == u'<') {
          ++depth;
        } else if (c == u'>') {
          if (depth == 0) return finish(kXmlDoctype, i + 1);
          --depth;
        }
      }
      return fail(Unterminated(u"Doctype", offset), n);
    }
    return fail(Incorrect(u"! tag", offset), skipToClose());
  }

  if (!StartsName(c1)) return fail(Incorrect(u"tag name character", offset), skipToClose());

  // Start tag: ">" ends it unless it stands inside a value quoted after "=" (white space
  // allowed between); other quotes are ordinary characters.
  const std::size_t nameEnd = offset + 1 + XmlNameLength(text, offset + 1);
  node.nameLength = nameEnd - offset - 1;
  std::size_t lastQuoteClose = npos;
  for (std::size_t i = nameEnd; i < n; ++i) {
    while (i < n && !(p[i] < 128 && kTagStops[p[i]])) ++i;
    if (i == n) break;
    const char16_t c = p[i];
    if (c == u'>') {
      const bool slash = p[i - 1] == u'/' && i - 1 > offset;
      node.emptyElement =
          slash && (i - 1 == nameEnd || IsSpace(p[i - 2]) || i - 2 == lastQuoteClose);
      return finish(kXmlStartTag, i + 1);
    }
    std::size_t before = i;
    while (before > nameEnd && IsSpace(p[before - 1])) --before;
    if (before > nameEnd && p[before - 1] == u'=') {
      const std::size_t close = FindUnit(p, i + 1, n, c);
      if (close == n) break;
      lastQuoteClose = close;
      i = close;
    }
  }
  return fail(Unterminated(u"Element tag", offset), n);
}

// ---------------------------------------------------------------------------------------
// References

namespace {

struct NamedReference {
  const char16_t* name;
  uint32_t value;
};

// The named character references of HTML 4.01, plus "apos".
constexpr NamedReference kNamedReferences[] = {
    {u"quot", 34}, {u"amp", 38}, {u"apos", 39}, {u"lt", 60}, {u"gt", 62},
    {u"nbsp", 160}, {u"iexcl", 161}, {u"cent", 162}, {u"pound", 163}, {u"curren", 164},
    {u"yen", 165}, {u"brvbar", 166}, {u"sect", 167}, {u"uml", 168}, {u"copy", 169},
    {u"ordf", 170}, {u"laquo", 171}, {u"not", 172}, {u"shy", 173}, {u"reg", 174},
    {u"macr", 175}, {u"deg", 176}, {u"plusmn", 177}, {u"sup2", 178}, {u"sup3", 179},
    {u"acute", 180}, {u"micro", 181}, {u"para", 182}, {u"middot", 183}, {u"cedil", 184},
    {u"sup1", 185}, {u"ordm", 186}, {u"raquo", 187}, {u"frac14", 188}, {u"frac12", 189},
    {u"frac34", 190}, {u"iquest", 191}, {u"Agrave", 192}, {u"Aacute", 193}, {u"Acirc", 194},
    {u"Atilde", 195}, {u"Auml", 196}, {u"Aring", 197}, {u"AElig", 198}, {u"Ccedil", 199},
    {u"Egrave", 200}, {u"Eacute", 201}, {u"Ecirc", 202}, {u"Euml", 203}, {u"Igrave", 204},
    {u"Iacute", 205}, {u"Icirc", 206}, {u"Iuml", 207}, {u"ETH", 208}, {u"Ntilde", 209},
    {u"Ograve", 210}, {u"Oacute", 211}, {u"Ocirc", 212}, {u"Otilde", 213}, {u"Ouml", 214},
    {u"times", 215}, {u"Oslash", 216}, {u"Ugrave", 217}, {u"Uacute", 218}, {u"Ucirc", 219},
    {u"Uuml", 220}, {u"Yacute", 221}, {u"THORN", 222}, {u"szlig", 223}, {u"agrave", 224},
    {u"aacute", 225}, {u"acirc", 226}, {u"atilde", 227}, {u"auml", 228}, {u"aring", 229},
    {u"aelig", 230}, {u"ccedil", 231}, {u"egrave", 232}, {u"eacute", 233}, {u"ecirc", 234},
    {u"euml", 235}, {u"igrave", 236}, {u"iacute", 237}, {u"icirc", 238}, {u"iuml", 239},
    {u"eth", 240}, {u"ntilde", 241}, {u"ograve", 242}, {u"oacute", 243}, {u"ocirc", 244},
    {u"otilde", 245}, {u"ouml", 246}, {u"divide", 247}, {u"oslash", 248}, {u"ugrave", 249},
    {u"uacute", 250}, {u"ucirc", 251}, {u"uuml", 252}, {u"yacute", 253}, {u"thorn", 254},
    {u"Yuml", 376}, {u"yuml", 255},
    {u"OElig", 338}, {u"oelig", 339}, {u"Scaron", 352}, {u"scaron", 353},
    {u"fnof", 402}, {u"circ", 710}, {u"tilde", 732},
    {u"Alpha", 913}, {u"Beta", 914}, {u"Gamma", 915}, {u"Delta", 916}, {u"Epsilon", 917},
    {u"Zeta", 918}, {u"Eta", 919}, {u"Theta", 920}, {u"Iota", 921}, {u"Kappa", 922},
    {u"Lambda", 923}, {u"Mu", 924}, {u"Nu", 925}, {u"Xi", 926}, {u"Omicron", 927},
    {u"Pi", 928}, {u"Rho", 929}, {u"Sigma", 931}, {u"Tau", 932}, {u"Upsilon", 933},
    {u"Phi", 934}, {u"Chi", 935}, {u"Psi", 936}, {u"Omega", 937},
    {u"alpha", 945}, {u"beta", 946}, {u"gamma", 947}, {u"delta", 948}, {u"epsilon", 949},
    {u"zeta", 950}, {u"eta", 951}, {u"theta", 952}, {u"iota", 953}, {u"kappa", 954},
    {u"lambda", 955}, {u"mu", 956}, {u"nu", 957}, {u"xi", 958}, {u"omicron", 959},
    {u"pi", 960}, {u"rho", 961}, {u"sigmaf", 962}, {u"sigma", 963}, {u"tau", 964},
    {u"upsilon", 965}, {u"phi", 966}, {u"chi", 967}, {u"psi", 968}, {u"omega", 969},
    {u"thetasym", 977}, {u"upsih", 978}, {u"piv", 982},
    {u"ensp", 8194}, {u"emsp", 8195}, {u"thinsp", 8201}, {u"zwnj", 8204}, {u"zwj", 8205},
    {u"lrm", 8206}, {u"rlm", 8207}, {u"ndash", 8211}, {u"mdash", 8212}, {u"lsquo", 8216},
    {u"rsquo", 8217}, {u"sbquo", 8218}, {u"ldquo", 8220}, {u"rdquo", 8221}, {u"bdquo", 8222},
    {u"Dagger", 8225}, {u"dagger", 8224}, {u"bull", 8226}, {u"hellip", 8230},
    {u"permil", 8240}, {u"Prime", 8243}, {u"prime", 8242}, {u"lsaquo", 8249},
    {u"rsaquo", 8250}, {u"oline", 8254}, {u"frasl", 8260}, {u"euro", 8364},
    {u"image", 8465}, {u"weierp", 8472}, {u"real", 8476}, {u"trade", 8482}, {u"alefsym", 8501},
    {u"lArr", 8656}, {u"uArr", 8657}, {u"rArr", 8658}, {u"dArr", 8659}, {u"hArr", 8660},
    {u"larr", 8592}, {u"uarr", 8593}, {u"rarr", 8594}, {u"darr", 8595}, {u"harr", 8596},
    {u"crarr", 8629},
    {u"forall", 8704}, {u"part", 8706}, {u"exist", 8707}, {u"empty", 8709}, {u"nabla", 8711},
    {u"isin", 8712}, {u"notin", 8713}, {u"ni", 8715}, {u"prod", 8719}, {u"sum", 8721},
    {u"minus", 8722}, {u"lowast", 8727}, {u"radic", 8730}, {u"prop", 8733}, {u"infin", 8734},
    {u"ang", 8736}, {u"and", 8743}, {u"or", 8744}, {u"cap", 8745}, {u"cup", 8746},
    {u"int", 8747}, {u"there4", 8756}, {u"sim", 8764}, {u"cong", 8773}, {u"asymp", 8776},
    {u"ne", 8800}, {u"equiv", 8801}, {u"le", 8804}, {u"ge", 8805}, {u"sub", 8834},
    {u"sup", 8835}, {u"nsub", 8836}, {u"sube", 8838}, {u"supe", 8839}, {u"oplus", 8853},
    {u"otimes", 8855}, {u"perp", 8869}, {u"sdot", 8901}, {u"lceil", 8968}, {u"rceil", 8969},
    {u"lfloor", 8970}, {u"rfloor", 8971}, {u"lang", 9001}, {u"rang", 9002}, {u"loz", 9674},
    {u"spades", 9824}, {u"clubs", 9827}, {u"hearts", 9829}, {u"diams", 9830},
};
static_assert(std::size(kNamedReferences) == 253);

constexpr std::size_t kReferenceBuckets = 130;

// Table order within a bucket; the capital form of a pair stands first.
const std::array<std::vector<uint16_t>, kReferenceBuckets>& ReferenceBuckets() {
  static const auto buckets = BuildFoldedIndex<kReferenceBuckets>(kNamedReferences);
  return buckets;
}

void AppendCodePoint(std::u16string& out, uint32_t value) {
  if (value >= 0x10000) {
    value -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(value));
  }
}

}  // namespace

uint32_t XmlNamedReference(std::u16string_view name) {
  const auto& bucket = ReferenceBuckets()[FoldedSum(name) % kReferenceBuckets];
  for (uint16_t i : bucket)
    if (name == kNamedReferences[i].name) return kNamedReferences[i].value;
  for (uint16_t i : bucket)
    if (XmlNamesEqualIgnoreCase(name, kNamedReferences[i].name)) return kNamedReferences[i].value;
  return 0;
}

std::u16string XmlDecodeReferences(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t amp = text.find(u'&', i);
    if (amp == npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    // Up to nine ASCII characters before ";".
    char16_t name[9];
    std::size_t count = 0;
    std::size_t j = amp + 1;
    bool complete = false;
    while (j < n) {
      const char16_t c = text[j];
      if (c == u';') {
        complete = count > 0;
        break;
      }
      if (c >= 0x80 || count == 9) break;
      name[count++] = c;
      ++j;
    }
    uint32_t value = 0;
    if (complete) {
      if (name[0] == u'#') {
        const bool hex = count > 1 && FoldAscii(name[1]) == u'x';
        for (std::size_t k = hex ? 2 : 1; k < count; ++k) {
          const char16_t c = FoldAscii(name[k]);
          uint32_t digit;
          if (c >= u'0' && c <= u'9') digit = c - u'0';
          else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
          else break;
          value = value * (hex ? 16 : 10) + digit;  // at most 8 digits: no overflow
        }
        // Beyond the last code point there is no character to write.
        if (value > 0x10FFFF) value = 0;
      } else {
        value = XmlNamedReference(std::u16string_view(name, count));
      }
    }
    if (value == 0) {
      out.push_back(u'&');
      i = amp + 1;
    } else {
      AppendCodePoint(out, value);
      i = j + 1;
    }
  }
  return out;
}

bool XmlNamesEqualIgnoreCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  bool folding = true;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) {
      if (a[i] >= 0x80) folding = false;
      continue;
    }
    if (!folding || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Element table

CXmlReader::CXmlReader() { ParseDocument(); }

CXmlReader::~CXmlReader() = default;

void CXmlReader::SetDocument(std::u16string text) {
  m_doc = std::move(text);
  m_status.clear();
}

void CXmlReader::ReleaseTable() {
  m_segments.reset();
  m_segmentSlots = m_segmentCount = m_lastSegmentSize = m_capacity = m_used = 0;
}

// Grows the table to hold at least wanted records. Full segments are never reallocated,
// so their records stay where they are; only the last, partly filled segment is.
void CXmlReader::GrowTable(uint32_t wanted) {
  if (wanted <= m_capacity) return;
  const uint32_t segmentsNeeded = (wanted + kSegmentSize - 1) / kSegmentSize;
  if (segmentsNeeded > m_segmentSlots) {
    const uint32_t slots = segmentsNeeded * 2 + 4;
    auto table = std::make_unique<std::unique_ptr<XmlElement[]>[]>(slots);
    for (uint32_t s = 0; s < m_segmentCount; ++s) table[s] = std::move(m_segments[s]);
    m_segments = std::move(table);
    m_segmentSlots = slots;
  }
  if (m_segmentCount > 0 && m_lastSegmentSize < kSegmentSize) {
    const uint32_t last = m_segmentCount - 1;
    const uint32_t size = std::min<uint32_t>(kSegmentSize, wanted - last * kSegmentSize);
    auto grown = std::make_unique_for_overwrite<XmlElement[]>(size);
    std::copy_n(m_segments[last].get(), m_lastSegmentSize, grown.get());
    m_segments[last] = std::move(grown);
    m_lastSegmentSize = size;
  }
  while (m_segmentCount < segmentsNeeded) {
    // The first segment is sized to the need; later ones are added whole.
    const uint32_t size = m_segmentCount == 0 ? std::min<uint32_t>(kSegmentSize, wanted) : kSegmentSize;
    m_segments[m_segmentCount++] = std::make_unique_for_overwrite<XmlElement[]>(size);
    m_lastSegmentSize = size;
  }
  m_capacity = (m_segmentCount - 1) * kSegmentSize + m_lastSegmentSize;
}

uint32_t CXmlReader::NewRecord() {
  if (m_used == m_capacity) {
    const uint64_t grown = std::max<uint64_t>(m_used + 1, m_used + m_used / 2);
    GrowTable(static_cast<uint32_t>(std::min<uint64_t>(grown, kMaxElements + 1)));
  }
  const uint32_t index = m_used++;
  Rec(index) = XmlElement{};
  return index;
}

std::u16string_view CXmlReader::ElementName(uint32_t index) const {
  if (index == 0 || index >= m_used) return {};
  const std::size_t start = Rec(index).start + 1;
  return std::u16string_view(m_doc).substr(start, XmlNameLength(m_doc, start));
}

bool CXmlReader::NamesEqual(std::size_t a, std::size_t aLength, std::size_t b, std::size_t bLength) const {
  if (aLength != bLength) return false;
  const char16_t* p = m_doc.data();
  if (m_docFlags & kFlagIgnoreCase)
    return XmlNamesEqualIgnoreCase(std::u16string_view(p + a, aLength), std::u16string_view(p + b, bLength));
  return std::memcmp(p + a, p + b, aLength * sizeof(char16_t)) == 0;
}

bool CXmlReader::NameMatches(uint32_t index, std::u16string_view name) const {
  const std::u16string_view own = ElementName(index);
  if (own.size() > name.size()) return false;
  const std::u16string_view lead = name.substr(0, own.size());
  const bool equal = (m_docFlags & kFlagIgnoreCase) ? XmlNamesEqualIgnoreCase(own, lead) : own == lead;
  if (!equal) return false;
  if (name.size() == own.size()) return true;
  const char16_t c = name[own.size()];
  return c == u' ' || c == u'=' || c == u'/' || c == u'[' || c == u']';
}

// The element's children move up behind it in its parent's list in constant time; their
// parent fields and the levels below them are settled once the pass is over
// (SettleMovedElements), so that closing many elements costs no more than reading them.
void CXmlReader::CloseImplicitly(uint32_t index) {
  XmlElement& e = Rec(index);
  e.length = e.StartTagLength();
  e.tagLengths = e.StartTagLength();
  e.levelFlags |= kElemNotEnded;
  const uint32_t parent = e.parent;
  if (e.levelFlags & kElemIllFormed) {
    e.levelFlags &= ~kElemIllFormed;
    Rec(parent).levelFlags |= kElemIllFormed;
  }
  Rec(0).levelFlags |= kDocIllFormed;

  const uint32_t first = e.firstChild;
  if (first == 0) return;
  const uint32_t last = Rec(first).prev;
  const uint32_t after = e.next;
  e.firstChild = 0;
  e.next = first;
  Rec(first).levelFlags &= ~kElemFirstChild;
  Rec(first).prev = index;
  Rec(last).next = after;
  if (after != 0) Rec(after).prev = last;
  else Rec(Rec(parent).firstChild).prev = last;
}

// Records are numbered in document order, so a parent always comes before its children:
// one forward pass gives every element whose parent was closed implicitly that parent's
// own (already settled) parent, and every element its level in the final tree.
void CXmlReader::SettleMovedElements() {
  for (uint32_t i = 1; i < m_used; ++i) {
    XmlElement& e = Rec(i);
    if (e.parent != 0 && (Rec(e.parent).levelFlags & kElemNotEnded)) e.parent = Rec(e.parent).parent;
    const uint32_t level = e.parent == 0 ? 0 : std::min<uint32_t>(Rec(e.parent).Level() + 1, 0xFFFF);
    e.levelFlags = (e.levelFlags & ~0xFFFFu) | level;
  }
}

uint32_t CXmlReader::BuildElements(std::u16string& error, bool& overLimit) {
  // Open elements by name, built only once an end tag does not match the innermost open
  // element: well-formed documents never need it, and with it neither stray end tags nor
  // end tags that close many elements at once search the whole stack.
  using NameIndex = std::map<std::u16string_view, uint32_t, NameOrder>;
  struct Open {
    uint32_t index;
    std::size_t nameStart;
    std::size_t nameLength;
    uint32_t sameNameBelow;  // with the index: stack depth of the next open element of this name, 0 none
    NameIndex::iterator named;
  };
  std::vector<Open> stack;
  stack.reserve(6);
  NameIndex byName(NameOrder{(m_docFlags & kFlagIgnoreCase) != 0});
  bool indexed = false;
  bool movedAny = false;
  overLimit = false;
  const std::u16string_view doc(m_doc);
  auto nameOf = [&](const Open& open) { return doc.substr(open.nameStart, open.nameLength); };
  auto current = [&]() { return stack.empty() ? 0u : stack.back().index; };
  auto illFormed = [&]() {
    Rec(0).levelFlags |= kDocIllFormed;
    Rec(current()).levelFlags |= kElemIllFormed;
  };
  // The entry at this depth (1 = the outermost) becomes the innermost of its name.
  auto addToIndex = [&](uint32_t depth) {
    Open& open = stack[depth - 1];
    const auto [it, inserted] = byName.try_emplace(nameOf(open), depth);
    open.sameNameBelow = inserted ? 0 : it->second;
    open.named = it;
    if (!inserted) it->second = depth;
  };
  auto pop = [&]() {
    Open& top = stack.back();
    if (indexed) {
      if (top.sameNameBelow != 0) top.named->second = top.sameNameBelow;
      else byName.erase(top.named);
    }
    stack.pop_back();
  };
  auto closeNormally = [&](const Open& open, const XmlNode& endTag) {
    XmlElement& e = Rec(open.index);
    e.length = static_cast<uint32_t>(endTag.start + endTag.length - e.start);
    e.tagLengths = e.StartTagLength() | (static_cast<uint32_t>(std::min<std::size_t>(endTag.length, 0x3FF)) << 22);
  };

  XmlNode node;
  std::u16string tokenError;
  std::size_t pos = 0;
  for (;;) {
    const int kind = XmlTokenize(doc, pos, node, &tokenError);
    if (kind == kXmlEnd) break;
    pos = node.start + node.length;
    if (kind == kXmlStartTag) {
      // Beyond either limit the document is refused like any other malformed one; the
      // rest of it is not read.
      const bool tooDeep = stack.size() >= kMaxDepth;
      if (tooDeep || m_used > kMaxElements) {
        overLimit = true;
        illFormed();
        if (error.empty()) {
          error = u"Element '" + std::u16string(doc.substr(node.start + 1, node.nameLength)) + u"' at offset " +
                  Decimal(node.start) +
                  (tooDeep ? u" nested deeper than " + Decimal(kMaxDepth) + u" levels"
                           : u" beyond the limit of " + Decimal(kMaxElements) + u" elements");
        }
        break;
      }
      const uint32_t parent = current();
      const uint32_t index = NewRecord();
      XmlElement& e = Rec(index);
      e.start = static_cast<uint32_t>(node.start);
      e.tagLengths = static_cast<uint32_t>(std::min<std::size_t>(node.length, 0x3FFFFF));
      e.levelFlags = static_cast<uint32_t>(stack.size());
      e.parent = parent;
      XmlElement& p = Rec(parent);
      if (p.firstChild == 0) {
        p.firstChild = index;
        e.levelFlags |= kElemFirstChild;
        e.prev = index;
      } else {
        XmlElement& first = Rec(p.firstChild);
        const uint32_t last = first.prev;
        Rec(last).next = index;
        e.prev = last;
        first.prev = index;
      }
      e.length = e.StartTagLength();
      if (!node.emptyElement) {
        stack.push_back({index, node.start + 1, node.nameLength, 0, {}});
        if (indexed) addToIndex(static_cast<uint32_t>(stack.size()));
      }
    } else if (kind == kXmlEndTag) {
      const std::size_t nameStart = node.start + 2;
      const std::size_t nameLength = XmlNameLength(doc, nameStart);
      // Depth of the innermost open element of this name; 0 when none is open.
      std::size_t match = 0;
      if (!stack.empty() && NamesEqual(stack.back().nameStart, stack.back().nameLength, nameStart, nameLength)) {
        match = stack.size();
      } else {
        if (!indexed) {
          indexed = true;
          for (uint32_t depth = 1; depth <= stack.size(); ++depth) addToIndex(depth);
        }
        const auto found = byName.find(doc.substr(nameStart, nameLength));
        if (found != byName.end()) match = found->second;
      }
      if (match == 0) {
        illFormed();
        if (error.empty()) {
          error = u"No start tag for end tag '" + std::u16string(doc.substr(nameStart, nameLength)) +
                  u"' at offset " + Decimal(node.start);
        }
        continue;
      }
      while (stack.size() > match) {
        const Open& open = stack.back();
        if (error.empty()) {
          error = u"End tag '" + std::u16string(doc.substr(nameStart, nameLength)) + u"' at offset " +
                  Decimal(node.start + 1) + u" does not match start tag '" + std::u16string(nameOf(open)) +
                  u"' at offset " + Decimal(Rec(open.index).start);
        }
        CloseImplicitly(open.index);
        movedAny = true;
        pop();
      }
      closeNormally(stack.back(), node);
      pop();
    } else if (kind == kXmlError) {
      illFormed();
      if (error.empty()) error = std::move(tokenError);
    }
  }
  while (!stack.empty()) {
    const Open& open = stack.back();
    if (error.empty()) {
      error = u"Element '" + std::u16string(nameOf(open)) + u"' at offset " + Decimal(Rec(open.index).start) +
              u" not ended";
    }
    CloseImplicitly(open.index);
    movedAny = true;
    pop();
  }
  if (movedAny) SettleMovedElements();
  return Rec(0).firstChild;
}

bool CXmlReader::ParseDocument() {
  ResetPosition();
  std::u16string kept = std::move(m_status);
  m_status.clear();
  // A table from an earlier parse is kept when it fits this document about as well.
  const uint64_t wanted = std::min<uint64_t>(m_doc.size() / 64 + 8, kMaxElements + 1);
  if (m_capacity < wanted || m_capacity > 2 * wanted + kSegmentSize) {
    ReleaseTable();
    GrowTable(static_cast<uint32_t>(std::min<uint64_t>(wanted, 0xFFFFFFFFu)));
  }
  Rec(0) = XmlElement{};
  m_used = 1;

  std::u16string error;
  if (m_doc.empty()) {
    error = u"Empty document";
  } else {
    bool overLimit = false;
    const uint32_t root = BuildElements(error, overLimit);
    Rec(0).length = static_cast<uint32_t>(std::min<std::size_t>(m_doc.size(), 0xFFFFFFFFu));
    Rec(0).firstChild = root;
    // A document cut off at a limit keeps that reason: the elements still open there
    // were ended implicitly, which leaves siblings at the top as a matter of course.
    if (root == 0) error = u"No root element";
    else if (Rec(root).next != 0 && !overLimit) error = u"Root element has sibling";
  }
  ResetPosition();
  if (kept.empty()) m_status = std::move(error);
  else if (error.empty()) m_status = std::move(kept);
  else m_status = kept + u" " + error;
  return IsWellFormed();
}

bool CXmlReader::IsWellFormed() const {
  if (m_doc.empty() || m_used == 0) return false;
  const XmlElement& doc = Rec(0);
  return !(doc.levelFlags & kDocIllFormed) && doc.firstChild != 0 && Rec(doc.firstChild).next == 0;
}

// ---------------------------------------------------------------------------------------
// Navigation

void CXmlReader::ResetPosition() { m_pos = Position{}; }

bool CXmlReader::FindElement(std::u16string_view name) {
  if (m_used <= 1) return false;
  uint32_t candidate = m_pos.element ? Rec(m_pos.element).next : Rec(m_pos.parent).firstChild;
  for (; candidate != 0; candidate = Rec(candidate).next) {
    if (name.empty() || NameMatches(candidate, name)) {
      m_pos.element = candidate;
      m_pos.parent = Rec(candidate).parent;
      m_pos.child = 0;
      m_pos.nodeType = 1;
      return true;
    }
  }
  return false;
}

bool CXmlReader::FindChildElement(std::u16string_view name) {
  if (m_pos.element == 0 && !FindElement()) return false;
  uint32_t candidate = m_pos.child ? Rec(m_pos.child).next : Rec(m_pos.element).firstChild;
  for (; candidate != 0; candidate = Rec(candidate).next) {
    if (name.empty() || NameMatches(candidate, name)) {
      m_pos.child = candidate;
      m_pos.element = Rec(candidate).parent;
      m_pos.parent = Rec(m_pos.element).parent;
      m_pos.nodeType = 1;
      return true;
    }
  }
  return false;
}

void CXmlReader::IntoElement() {
  if (m_pos.element == 0 || m_pos.nodeType != 1) return;
  m_pos.parent = m_pos.element;
  m_pos.element = m_pos.child;
  m_pos.child = 0;
  m_pos.nodeOffset = m_pos.nodeLength = 0;
  m_pos.nodeType = m_pos.element ? 1 : 0;
}

std::u16string CXmlReader::GetChildText() const { return m_pos.child ? ElementText(m_pos.child) : std::u16string(); }

std::u16string CXmlReader::ElementText(uint32_t index) const {
  if (index == 0 || index >= m_used) return {};
  const XmlElement& e = Rec(index);
  if (e.firstChild != 0 || e.StartTagLength() >= e.length) return {};
  const std::size_t inner = std::size_t{e.length} - e.StartTagLength();
  if (e.EndTagLength() >= inner) return {};
  const std::size_t contentStart = std::size_t{e.start} + e.StartTagLength();
  if (contentStart >= m_doc.size()) return {};
  const std::u16string_view content =
      std::u16string_view(m_doc).substr(contentStart, inner - e.EndTagLength());
  if (content.find(u'<') == npos) return XmlDecodeReferences(content);

  std::u16string text;
  XmlNode node;
  std::size_t pos = 0;
  for (;;) {
    const int kind = XmlTokenize(content, pos, node);
    if (kind == kXmlEnd) break;
    pos = node.start + node.length;
    if (kind == kXmlText) {
      text += XmlDecodeReferences(content.substr(node.start, node.length));
    } else if (kind == kXmlCData && node.length > 12) {
      text.append(content.substr(node.start + 9, node.length - 12));
    }
  }
  return text;
}
