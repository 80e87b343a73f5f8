#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Node kinds of the tokenizer.
enum XmlNodeKind : int {
  kXmlEndTag = 0,
  kXmlStartTag = 1,
  kXmlText = 2,
  kXmlWhiteSpace = 4,
  kXmlCData = 8,
  kXmlProcessingInstruction = 16,
  kXmlComment = 32,
  kXmlDoctype = 64,
  kXmlError = -1,
  kXmlEnd = -2,
};

struct XmlNode {
  int kind = kXmlEnd;
  std::size_t start = 0;
  std::size_t length = 0;
  bool emptyElement = false;  // start tag written as "<name/>"
  std::size_t nameLength = 0;  // of a start tag's element name
};

// Reads one node of text starting at offset. On kXmlError, *error (when given) receives
// the message; the node then covers the faulty stretch so the caller can go on after it.
int XmlTokenize(std::u16string_view text, std::size_t offset, XmlNode& node,
                std::u16string* error = nullptr);

// Length of the element or end-tag name that starts at offset.
std::size_t XmlNameLength(std::u16string_view text, std::size_t offset);

// Decodes character references ("&amp;", "&#233;", "&#x1F600;", "&eacute;") in text.
std::u16string XmlDecodeReferences(std::u16string_view text);

// The character of a named reference (without "&" and ";"), 0 when unknown. An exact
// spelling wins; otherwise the name is compared without regard to case, and a name HTML
// spells in two cases gives the capital form.
uint32_t XmlNamedReference(std::u16string_view name);

// One element record: offsets and lengths into the document, and tree links by index
// (0 = none; record 0 is the document itself). The fields have no default values, so that
// a segment of the table is allocated without writing (and touching the memory of) records
// not yet taken; "XmlElement{}" is all zeros.
struct XmlElement {
  uint32_t start;
  uint32_t length;
  uint32_t tagLengths;  // start-tag length in the low 22 bits, end-tag length in the high 10
  uint32_t levelFlags;  // nesting level in the low 16 bits, flags above
  uint32_t parent;
  uint32_t firstChild;
  uint32_t next;
  uint32_t prev;  // for a first child: the last child of the same parent

  uint32_t StartTagLength() const { return tagLengths & 0x3FFFFF; }
  uint32_t EndTagLength() const { return tagLengths >> 22; }
  uint32_t Level() const { return levelFlags & 0xFFFF; }
};

class CXmlReader {
 public:
  // Document flags.
  static constexpr uint32_t kFlagUtf16LeMark = 0x01;
  static constexpr uint32_t kFlagUtf8Mark = 0x04;
  static constexpr uint32_t kFlagIgnoreCase = 0x08;
  static constexpr uint32_t kFlagReadMode = 0x10;
  static constexpr uint32_t kFlagUtf16BeMark = 0x80;

  // Element flags.
  static constexpr uint32_t kElemFirstChild = 0x80000;
  static constexpr uint32_t kElemNotEnded = 0x100000;
  static constexpr uint32_t kElemIllFormed = 0x200000;
  static constexpr uint32_t kDocIllFormed = 0x800000;

  static constexpr uint32_t kSegmentSize = 65536;

  // Limits of a document: a deeper nesting or more elements make it malformed. The
  // language files need a few levels and a few hundred elements; with the document's own
  // record the elements fill four whole segments at most.
  static constexpr uint32_t kMaxDepth = 256;
  static constexpr uint32_t kMaxElements = 4 * kSegmentSize - 1;

  struct Position {
    uint32_t parent = 0;
    uint32_t element = 0;
    uint32_t child = 0;
    int nodeType = 0;
    uint32_t nodeOffset = 0;
    uint32_t nodeLength = 0;
  };

  CXmlReader();
  ~CXmlReader();
  CXmlReader(const CXmlReader&) = delete;
  CXmlReader& operator=(const CXmlReader&) = delete;

  // Reads a text file of unknown encoding into the document (see text_file.cpp).
  bool LoadFile(std::u16string_view path, uint32_t& flags);
  // The same decoding for bytes already in memory (what LoadFile does after reading).
  bool LoadBytes(std::span<const uint8_t> bytes, uint32_t& flags);

  // Replaces the document text directly (no status).
  void SetDocument(std::u16string text);
  void SetDocFlags(uint32_t flags) { m_docFlags = flags; }
  uint32_t DocFlags() const { return m_docFlags; }

  bool ParseDocument();
  void ResetPosition();
  bool FindElement(std::u16string_view name = {});
  bool FindChildElement(std::u16string_view name = {});
  void IntoElement();
  std::u16string GetChildText() const;

  bool IsWellFormed() const;
  const std::u16string& Document() const { return m_doc; }
  const std::u16string& Status() const { return m_status; }
  const Position& CurrentPosition() const { return m_pos; }
  uint32_t ElementCount() const { return m_used; }
  uint32_t ElementCapacity() const { return m_capacity; }
  const XmlElement& Element(uint32_t index) const { return Rec(index); }
  std::u16string_view ElementName(uint32_t index) const;
  std::u16string ElementText(uint32_t index) const;

 private:
  XmlElement& Rec(uint32_t i) { return m_segments[i >> 16][i & 0xFFFF]; }
  const XmlElement& Rec(uint32_t i) const { return m_segments[i >> 16][i & 0xFFFF]; }
  void ReleaseTable();
  void GrowTable(uint32_t wanted);
  uint32_t NewRecord();
  uint32_t BuildElements(std::u16string& error, bool& overLimit);
  void CloseImplicitly(uint32_t index);
  void SettleMovedElements();
  bool NameMatches(uint32_t index, std::u16string_view name) const;
  bool NamesEqual(std::size_t a, std::size_t aLength, std::size_t b, std::size_t bLength) const;

  std::u16string m_doc;
  std::u16string m_status;
  uint32_t m_docFlags = 0;
  Position m_pos;

  std::unique_ptr<std::unique_ptr<XmlElement[]>[]> m_segments;
  uint32_t m_segmentSlots = 0;   // size of the segment-pointer table
  uint32_t m_segmentCount = 0;   // segments allocated
  uint32_t m_lastSegmentSize = 0;
  uint32_t m_capacity = 0;
  uint32_t m_used = 0;
};

// Case-insensitive name comparison of the reader's lenient mode: ASCII letters compare
// without regard to case until a non-ASCII character has matched.
bool XmlNamesEqualIgnoreCase(std::u16string_view a, std::u16string_view b);
