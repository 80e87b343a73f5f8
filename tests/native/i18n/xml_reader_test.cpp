#include "i18n/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else out += "\\u" + std::to_string(static_cast<unsigned>(c));
  }
  return out;
}

struct TokenCase {
  std::u16string text;
  std::size_t offset;
  int kind;
  std::size_t length;
  std::u16string error;
  bool emptyElement = false;
};

TEST(XmlTokenizer, NodeKindsAndErrors) {
  const TokenCase cases[] = {
      {u"</a>", 0, kXmlEndTag, 4, u""},
      {u"<a b='1'>x", 0, kXmlStartTag, 9, u""},
      {u"<a/>", 0, kXmlStartTag, 4, u"", true},
      {u"<a />", 0, kXmlStartTag, 5, u"", true},
      {u"<a x=\"/\"/>", 0, kXmlStartTag, 10, u"", true},
      {u"<a x=b/>", 0, kXmlStartTag, 8, u"", false},
      {u"<a x = \">\">", 0, kXmlStartTag, 11, u""},
      {u"<a x>y='>'>", 0, kXmlStartTag, 5, u""},
      {u"<\u00e9t\u00e9>", 0, kXmlStartTag, 5, u""},
      {u"abc<", 0, kXmlText, 3, u""},
      {u" \t\r\n<a>", 0, kXmlWhiteSpace, 4, u""},
      {u"x y", 0, kXmlText, 3, u""},
      {u"<![CDATA[<x>]]>", 0, kXmlCData, 15, u""},
      {u"<?pi x?>", 0, kXmlProcessingInstruction, 8, u""},
      {u"<!-- c -->", 0, kXmlComment, 10, u""},
      {u"<!DOCTYPE r [<!ENTITY a '>'>]>tail", 0, kXmlDoctype, 30, u""},
      {u"<!ELEMENT a ANY>", 0, kXmlDoctype, 16, u""},
      {u"<1>", 0, kXmlError, 3, u"Incorrect tag name character at offset 0"},
      {u"ab< c>d", 2, kXmlError, 4, u"Incorrect tag name character at offset 2"},
      {u"<!-x>y", 0, kXmlError, 5, u"Incorrect comment tag at offset 0"},
      {u"<![x>", 0, kXmlError, 5, u"Incorrect tag at offset 0"},
      {u"<!x>", 0, kXmlError, 4, u"Incorrect ! tag at offset 0"},
      {u"<!x", 0, kXmlError, 3, u"Incorrect ! tag at offset 0"},
      {u"</a", 0, kXmlError, 3, u"Element end tag at offset 0 unterminated"},
      {u"<a", 0, kXmlError, 2, u"Element tag at offset 0 unterminated"},
      {u"<a x='>", 0, kXmlError, 7, u"Element tag at offset 0 unterminated"},
      {u"<![CDATA[x", 0, kXmlError, 10, u"CDATA Section at offset 0 unterminated"},
      {u"<?x", 0, kXmlError, 3, u"Processing instruction at offset 0 unterminated"},
      {u"<!-- x", 0, kXmlError, 6, u"Comment at offset 0 unterminated"},
      {u"<!DOCTYPE x", 0, kXmlError, 11, u"Doctype at offset 0 unterminated"},
      {u"ab<", 2, kXmlError, 1, u"tag at offset 2 unterminated"},
      {u"<!", 0, kXmlError, 2, u"tag at offset 0 unterminated"},
      {u"abc", 3, kXmlEnd, 0, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    XmlNode node;
    std::u16string error;
    EXPECT_EQ(XmlTokenize(c.text, c.offset, node, &error), c.kind);
    EXPECT_EQ(node.start, c.offset);
    EXPECT_EQ(node.length, c.length);
    EXPECT_EQ(Narrow(error), Narrow(c.error));
    EXPECT_EQ(node.emptyElement, c.emptyElement);
  }
}

struct ParseCase {
  std::u16string text;
  bool wellFormed;
  std::u16string status;
};

TEST(XmlReaderParse, WellFormednessAndErrors) {
  const ParseCase cases[] = {
      {u"", false, u"Empty document"},
      {u"just text", false, u"No root element"},
      {u"<!-- only a comment -->", false, u"No root element"},
      {u"<a/><b/>", false, u"Root element has sibling"},
      {u"<a>x", false, u"Element 'a' at offset 0 not ended"},
      {u"<a><b/>", false, u"Root element has sibling"},
      {u"<r></x></r>", false, u"No start tag for end tag 'x' at offset 3"},
      {u"<r><a><b></r>", false, u"End tag 'r' at offset 10 does not match start tag 'b' at offset 6"},
      {u"<r><1></r>", false, u"Incorrect tag name character at offset 3"},
      {u"<r><!-x></r>", false, u"Incorrect comment tag at offset 3"},
      {u"<r>", false, u"Element 'r' at offset 0 not ended"},
      {u"<?xml version='1.0'?>\r\n<!-- c --><!DOCTYPE r><r a='1'><x/>t<![CDATA[<]]></r>\r\n", true, u""},
      {u"<r></R>", false, u"No start tag for end tag 'R' at offset 3"},
  };
  CXmlReader reader;
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    reader.SetDocument(c.text);
    EXPECT_EQ(reader.ParseDocument(), c.wellFormed);
    EXPECT_EQ(Narrow(reader.Status()), Narrow(c.status));
  }
}

TEST(XmlReaderParse, ConstructedReaderHoldsEmptyDocument) {
  CXmlReader reader;
  EXPECT_EQ(Narrow(reader.Status()), "Empty document");
  EXPECT_FALSE(reader.IsWellFormed());
  EXPECT_FALSE(reader.FindElement());
}

TEST(XmlReaderParse, IgnoreCaseModeMatchesEndTags) {
  CXmlReader reader;
  reader.SetDocFlags(CXmlReader::kFlagIgnoreCase);
  reader.SetDocument(u"<r></R>");
  EXPECT_TRUE(reader.ParseDocument());
}

TEST(XmlReaderParse, RecordsAndLinks) {
  CXmlReader reader;
  reader.SetDocument(u"<r><a>x</a><b/><c><d/></c></r>");
  ASSERT_TRUE(reader.ParseDocument());
  ASSERT_EQ(reader.ElementCount(), 6u);
  const XmlElement& doc = reader.Element(0);
  EXPECT_EQ(doc.firstChild, 1u);
  const XmlElement& r = reader.Element(1);
  EXPECT_EQ(r.start, 0u);
  EXPECT_EQ(r.length, 30u);
  EXPECT_EQ(r.StartTagLength(), 3u);
  EXPECT_EQ(r.EndTagLength(), 4u);
  EXPECT_EQ(r.Level(), 0u);
  EXPECT_EQ(r.firstChild, 2u);
  EXPECT_EQ(r.levelFlags & CXmlReader::kElemFirstChild, CXmlReader::kElemFirstChild);
  const XmlElement& a = reader.Element(2);
  EXPECT_EQ(a.prev, 4u) << "a first child points at the last child";
  EXPECT_EQ(a.next, 3u);
  EXPECT_EQ(a.Level(), 1u);
  const XmlElement& b = reader.Element(3);
  EXPECT_EQ(b.length, 4u);
  EXPECT_EQ(b.EndTagLength(), 0u);
  EXPECT_EQ(b.prev, 2u);
  EXPECT_EQ(b.levelFlags & CXmlReader::kElemFirstChild, 0u);
  EXPECT_EQ(reader.Element(5).parent, 4u);
  EXPECT_EQ(reader.Element(5).Level(), 2u);
  EXPECT_EQ(reader.ElementName(4), u"c");
}

TEST(XmlReaderParse, UnclosedElementHandsItsChildrenToItsParent) {
  CXmlReader reader;
  // "a" is never ended: "b" and "c" become its following siblings under "r".
  reader.SetDocument(u"<r><a><b/><c><x/></c></r>");
  EXPECT_FALSE(reader.ParseDocument());
  EXPECT_EQ(Narrow(reader.Status()), "End tag 'r' at offset 22 does not match start tag 'a' at offset 3");
  const uint32_t a = reader.Element(1).firstChild;
  ASSERT_EQ(reader.ElementName(a), u"a");
  const XmlElement& ea = reader.Element(a);
  EXPECT_EQ(ea.firstChild, 0u);
  EXPECT_EQ(ea.length, 3u);
  EXPECT_NE(ea.levelFlags & CXmlReader::kElemNotEnded, 0u);
  EXPECT_NE(reader.Element(0).levelFlags & CXmlReader::kDocIllFormed, 0u);
  const uint32_t b = ea.next;
  ASSERT_EQ(reader.ElementName(b), u"b");
  const uint32_t c = reader.Element(b).next;
  ASSERT_EQ(reader.ElementName(c), u"c");
  EXPECT_EQ(reader.Element(c).next, 0u);
  EXPECT_EQ(reader.Element(b).parent, 1u);
  EXPECT_EQ(reader.Element(c).parent, 1u);
  EXPECT_EQ(reader.Element(b).Level(), 1u);
  EXPECT_EQ(reader.Element(reader.Element(c).firstChild).Level(), 2u);
  EXPECT_EQ(reader.Element(reader.Element(1).firstChild).prev, c) << "last child of r";
  EXPECT_EQ(reader.Element(b).levelFlags & CXmlReader::kElemFirstChild, 0u);
}

TEST(XmlReaderParse, UnclosedRootMovesChildrenToTopLevel) {
  CXmlReader reader;
  reader.SetDocument(u"<a><b/>");
  EXPECT_FALSE(reader.ParseDocument());
  EXPECT_EQ(reader.Element(1).next, 2u);
  EXPECT_EQ(reader.Element(2).parent, 0u);
  EXPECT_NE(reader.Element(1).levelFlags & CXmlReader::kElemNotEnded, 0u);
}

TEST(XmlReaderParse, StatusFollowsLoadStatus) {
  CXmlReader reader;
  uint32_t flags = 0;
  const uint8_t bytes[] = {'<', 'a', '/', '>', '<', 'b', '/', '>'};
  ASSERT_TRUE(reader.LoadBytes(bytes, flags));
  EXPECT_FALSE(reader.ParseDocument());
  EXPECT_EQ(Narrow(reader.Status()), "UTF-8 length 8 to 8 wide chars  Root element has sibling");
}

TEST(XmlReaderParse, LargeDocumentGrowsAcrossSegments) {
  std::u16string text = u"<r>";
  for (int i = 0; i < 150000; ++i) text += u"<e/>";
  text += u"</r>";
  CXmlReader reader;
  reader.SetDocument(text);
  ASSERT_TRUE(reader.ParseDocument());
  EXPECT_EQ(reader.ElementCount(), 150002u);
  EXPECT_GE(reader.ElementCapacity(), 150002u);
  const XmlElement& last = reader.Element(150001);
  EXPECT_EQ(last.start, 3u + 4u * 149999u);
  EXPECT_EQ(last.parent, 1u);
  EXPECT_EQ(reader.Element(2).prev, 150001u);
}

std::u16string Repeat(std::u16string_view piece, int count) {
  std::u16string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Every record's links agree with the tree they describe: parents come first, levels count
// the parents, and each parent's child list holds exactly the records that name it.
void ExpectConsistentTable(const CXmlReader& reader) {
  const uint32_t count = reader.ElementCount();
  std::vector<uint32_t> listed(count, 0);
  for (uint32_t p = 0; p < count; ++p) {
    const uint32_t first = reader.Element(p).firstChild;
    uint32_t last = 0;
    for (uint32_t c = first; c != 0; c = reader.Element(c).next) {
      ASSERT_EQ(reader.Element(c).parent, p) << "record " << c;
      ASSERT_EQ(reader.Element(c).levelFlags & CXmlReader::kElemFirstChild, c == first ? CXmlReader::kElemFirstChild : 0u);
      if (c != first) {
        ASSERT_EQ(reader.Element(c).prev, last);
      }
      ++listed[c];
      last = c;
    }
    if (first != 0) {
      ASSERT_EQ(reader.Element(first).prev, last) << "a first child points at the last child";
    }
  }
  for (uint32_t i = 1; i < count; ++i) {
    const XmlElement& e = reader.Element(i);
    ASSERT_EQ(listed[i], 1u) << "record " << i;
    ASSERT_LT(e.parent, i);
    ASSERT_EQ(e.Level(), e.parent == 0 ? 0u : reader.Element(e.parent).Level() + 1) << "record " << i;
  }
}

struct HostileCase {
  const char* what;
  std::u16string text;
  bool wellFormed;
  std::u16string status;
  uint32_t elements;  // records besides the document's own
  uint32_t notEnded;  // of them, those ended implicitly
  uint32_t flags = 0;
};

// Shapes that once took time growing with the square of their size, and documents beyond
// the reader's limits: each is read (or refused) with a consistent table.
TEST(XmlReaderParse, HostileMarkup) {
  constexpr uint32_t kMany = 32000;
  constexpr uint32_t kDepth = CXmlReader::kMaxDepth;
  constexpr uint32_t kElements = CXmlReader::kMaxElements;
  const int many = static_cast<int>(kMany);
  const int depth = static_cast<int>(kDepth);
  const int elements = static_cast<int>(kElements);
  const HostileCase cases[] = {
      {"nesting at the limit", Repeat(u"<a>", depth) + Repeat(u"</a>", depth), true, u"", kDepth, 0},
      {"nesting beyond the limit", u"<r>" + Repeat(u"<a>", depth - 1) + u"<b/>" + Repeat(u"</a>", depth - 1) + u"</r>",
       false, u"Element 'b' at offset 768 nested deeper than 256 levels", kDepth, kDepth},
      {"unclosed elements", Repeat(u"<a>", many), false, u"Element 'a' at offset 768 nested deeper than 256 levels",
       kDepth, kDepth},
      {"unclosed elements ended by a mismatched end tag", u"<r>" + Repeat(u"<x><a></x>", many) + u"</r>", false,
       u"End tag 'x' at offset 10 does not match start tag 'a' at offset 6", 2 * kMany + 1, kMany},
      {"end tags that pass over an open level", u"<r>" + Repeat(u"<a><b>", 100) + Repeat(u"</a>", 100) + u"</r>", false,
       u"End tag 'a' at offset 604 does not match start tag 'b' at offset 600", 201, 100},
      {"the same without regard to case", u"<r>" + Repeat(u"<a><b>", 100) + Repeat(u"</A>", 100) + u"</R>", false,
       u"End tag 'A' at offset 604 does not match start tag 'b' at offset 600", 201, 100, CXmlReader::kFlagIgnoreCase},
      {"an end tag ending the deepest levels at once", u"<r>" + Repeat(u"<a>", depth - 1) + u"</r>", false,
       u"End tag 'r' at offset 769 does not match start tag 'a' at offset 765", kDepth, kDepth - 1},
      {"stray end tags", u"<r>" + Repeat(u"</a>", many) + u"</r>", false, u"No start tag for end tag 'a' at offset 3",
       1, 0},
      {"stray end tags below the deepest level", Repeat(u"<a>", depth) + Repeat(u"</b>", many) + Repeat(u"</a>", depth),
       false, u"No start tag for end tag 'b' at offset 768", kDepth, 0},
      {"a stray end tag after each start tag", u"<r>" + Repeat(u"<a></b>", many) + u"</r>", false,
       u"No start tag for end tag 'b' at offset 6", kDepth, kDepth},
      {"elements at the limit", u"<r>" + Repeat(u"<e/>", elements - 1) + u"</r>", true, u"", kElements, 0},
      {"elements beyond the limit", u"<r>" + Repeat(u"<e/>", elements) + u"</r>", false,
       u"Element 'e' at offset 1048571 beyond the limit of 262143 elements", kElements, 1},
      {"elements beyond the limit at the top", Repeat(u"<e/>", elements + 1), false,
       u"Element 'e' at offset 1048572 beyond the limit of 262143 elements", kElements, 0},
  };
  CXmlReader reader;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reader.SetDocFlags(c.flags);
    reader.SetDocument(c.text);
    EXPECT_EQ(reader.ParseDocument(), c.wellFormed);
    EXPECT_EQ(Narrow(reader.Status()), Narrow(c.status));
    EXPECT_EQ(reader.ElementCount() - 1, c.elements);
    uint32_t notEnded = 0;
    for (uint32_t i = 1; i < reader.ElementCount(); ++i)
      notEnded += (reader.Element(i).levelFlags & CXmlReader::kElemNotEnded) != 0;
    EXPECT_EQ(notEnded, c.notEnded);
    ExpectConsistentTable(reader);
  }
}

const char16_t kTree[] = u"<root><a>1</a><b>2</b><a>3</a><c><d>4</d></c></root>";

TEST(XmlReaderNavigation, FindElementAndChildren) {
  CXmlReader reader;
  reader.SetDocument(kTree);
  ASSERT_TRUE(reader.ParseDocument());

  EXPECT_TRUE(reader.FindChildElement(u"a")) << "selects the root first";
  EXPECT_EQ(reader.GetChildText(), u"1");
  EXPECT_EQ(reader.ElementName(reader.CurrentPosition().element), u"root");
  EXPECT_EQ(reader.CurrentPosition().parent, 0u);
  EXPECT_TRUE(reader.FindChildElement(u"a"));
  EXPECT_EQ(reader.GetChildText(), u"3");
  const auto before = reader.CurrentPosition();
  EXPECT_FALSE(reader.FindChildElement(u"a"));
  EXPECT_EQ(reader.CurrentPosition().child, before.child) << "a failed search moves nothing";
  EXPECT_TRUE(reader.FindChildElement(u"c"));
  reader.IntoElement();
  EXPECT_EQ(reader.ElementName(reader.CurrentPosition().element), u"c");
  EXPECT_EQ(reader.ElementName(reader.CurrentPosition().parent), u"root");
  EXPECT_EQ(reader.CurrentPosition().child, 0u);
  EXPECT_EQ(reader.GetChildText(), u"");
  EXPECT_TRUE(reader.FindChildElement(u"d"));
  EXPECT_EQ(reader.GetChildText(), u"4");

  reader.ResetPosition();
  EXPECT_TRUE(reader.FindElement(u"root"));
  EXPECT_FALSE(reader.FindElement(u"root")) << "the root has no sibling";
  EXPECT_EQ(reader.ElementName(reader.CurrentPosition().element), u"root");
  reader.ResetPosition();
  EXPECT_FALSE(reader.FindElement(u"a")) << "only the top level is searched";
}

TEST(XmlReaderNavigation, NameMatching) {
  const struct {
    std::u16string name;
    bool found;
  } cases[] = {
      {u"a", true}, {u"a attr", true}, {u"a=1", true}, {u"a/", true}, {u"a[2]", true},
      {u"ab", false}, {u"a.", false}, {u"A", false}, {u"", true},
  };
  CXmlReader reader;
  reader.SetDocument(u"<r><a>x</a></r>");
  ASSERT_TRUE(reader.ParseDocument());
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    reader.ResetPosition();
    EXPECT_EQ(reader.FindChildElement(c.name), c.found);
  }
}

TEST(XmlReaderNavigation, IgnoreCaseMode) {
  CXmlReader reader;
  reader.SetDocument(u"<R><Config/></R>");
  ASSERT_TRUE(reader.ParseDocument());
  EXPECT_FALSE(reader.FindChildElement(u"config"));
  reader.SetDocFlags(CXmlReader::kFlagIgnoreCase);
  reader.ResetPosition();
  EXPECT_TRUE(reader.FindChildElement(u"config"));

  EXPECT_TRUE(XmlNamesEqualIgnoreCase(u"aB\u00c4", u"Ab\u00c4"));
  EXPECT_FALSE(XmlNamesEqualIgnoreCase(u"\u00c4A", u"\u00c4a")) << "after a non-ASCII match only equal characters";
  EXPECT_FALSE(XmlNamesEqualIgnoreCase(u"\u00c4", u"\u00e4"));
}

TEST(XmlReaderNavigation, IntoElementNeedsCurrentElement) {
  CXmlReader reader;
  reader.SetDocument(kTree);
  ASSERT_TRUE(reader.ParseDocument());
  reader.IntoElement();
  EXPECT_EQ(reader.CurrentPosition().parent, 0u);
  EXPECT_EQ(reader.CurrentPosition().nodeType, 0);
  ASSERT_TRUE(reader.FindElement());
  reader.IntoElement();  // no current child: nothing is selected below the root
  EXPECT_EQ(reader.ElementName(reader.CurrentPosition().parent), u"root");
  EXPECT_EQ(reader.CurrentPosition().element, 0u);
  EXPECT_EQ(reader.CurrentPosition().nodeType, 0);
}

struct TextCase {
  std::u16string content;
  std::u16string text;
};

TEST(XmlReaderText, ReferencesCdataCommentsAndMixedContent) {
  const TextCase cases[] = {
      {u"plain", u"plain"},
      {u"&#65;&#x42;&#X43;", u"ABC"},
      {u"&amp;&lt;&gt;&quot;&apos;", u"&<>\"'"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&#128512;", u"\U0001F600"},
      {u"&eacute;&Eacute;&nbsp;&euro;&hellip;", u"\u00e9\u00c9\u00a0\u20ac\u2026"},
      {u"&aring;&Aring;&ARING;", u"\u00e5\u00c5\u00c5"},
      {u"&rarr;&rArr;&yuml;&Yuml;", u"\u2192\u21d2\u00ff\u0178"},
      {u"&thetasym;", u"\u03d1"},
      {u"&abcdefghij;", u"&abcdefghij;"},
      {u"&#x0010FFFF;", u"&#x0010FFFF;"},
      {u"&unknown;", u"&unknown;"},
      {u"&#0;&#x;&#;", u"&#0;&#x;&#;"},
      {u"&#x110000;", u"&#x110000;"},
      {u"&#65x;", u"A"},
      {u"a & b; c", u"a & b; c"},
      {u"&;&amp", u"&;&amp"},
      {u"&\u00e9;", u"&\u00e9;"},
      {u"\r\n  line \n", u"\r\n  line \n"},
      {u"<![CDATA[<b>&amp;</b>]]>", u"<b>&amp;</b>"},
      {u"a<!-- c -->b<?p x?> c &amp; <![CDATA[x]]>", u"ab c & x"},
      {u"<!-- only -->", u""},
      {u"  <![CDATA[ y ]]>  ", u" y "},
  };
  CXmlReader reader;
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.content));
    reader.SetDocument(u"<r><t>" + c.content + u"</t></r>");
    ASSERT_TRUE(reader.ParseDocument());
    reader.ResetPosition();
    ASSERT_TRUE(reader.FindChildElement(u"t"));
    EXPECT_EQ(Narrow(reader.GetChildText()), Narrow(c.text));
  }
}

TEST(XmlReaderText, ElementsWithoutText) {
  CXmlReader reader;
  reader.SetDocument(u"<r><p><c>x</c></p><e/><f></f><g a='1'>v</g></r>");
  ASSERT_TRUE(reader.ParseDocument());
  EXPECT_EQ(reader.GetChildText(), u"") << "no current child";
  ASSERT_TRUE(reader.FindChildElement(u"p"));
  EXPECT_EQ(reader.GetChildText(), u"") << "holds an element";
  ASSERT_TRUE(reader.FindChildElement(u"e"));
  EXPECT_EQ(reader.GetChildText(), u"");
  ASSERT_TRUE(reader.FindChildElement(u"f"));
  EXPECT_EQ(reader.GetChildText(), u"");
  ASSERT_TRUE(reader.FindChildElement(u"g"));
  EXPECT_EQ(reader.GetChildText(), u"v") << "attributes are not text";
}

}  // namespace
