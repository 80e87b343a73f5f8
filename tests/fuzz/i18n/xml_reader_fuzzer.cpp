// Parses arbitrary UTF-16 text and walks the resulting tree with the navigation
// operations, reading every element's text and checking the table's links.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "i18n/language.h"
#include "i18n/xml_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckTable(const CXmlReader& reader) {
  const uint32_t count = reader.ElementCount();
  const std::size_t size = reader.Document().size();
  Check(count <= CXmlReader::kMaxElements + 1);
  for (uint32_t i = 1; i < count; ++i) {
    const XmlElement& e = reader.Element(i);
    Check(e.parent < i && e.firstChild < count && e.next < count && e.prev < count);
    Check(e.start < size && std::size_t{e.start} + e.length <= size);
    Check(e.next != i && e.firstChild != i);
    if (e.next) Check(reader.Element(e.next).parent == e.parent);
    if (e.firstChild) Check(reader.Element(e.firstChild).parent == i);
    // Levels count the parents, also after elements ended implicitly handed theirs on.
    Check(e.Level() == (e.parent == 0 ? 0u : reader.Element(e.parent).Level() + 1));
    Check(e.Level() < CXmlReader::kMaxDepth);
  }
}

// Reads every child's text level by level, descending into the last child each time.
void Walk(CXmlReader& reader) {
  for (int depth = 0; depth < 64; ++depth) {
    int children = 0;
    while (children < 256 && reader.FindChildElement()) {
      ++children;
      std::u16string text = reader.GetChildText();
      (void)text;
    }
    if (children == 0) return;
    reader.IntoElement();
    if (reader.CurrentPosition().element == 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static CXmlReader reader;
  std::u16string text;
  text.reserve(size / 2);
  const uint8_t mode = data[0];
  ++data;
  --size;
  if (mode & 1) {
    for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    // Mostly ASCII markup reaches deeper into the tokenizer; high bytes widen as Latin-1.
    for (std::size_t i = 0; i < size; ++i) text.push_back(data[i]);
  }
  reader.SetDocFlags((mode & 2) ? CXmlReader::kFlagIgnoreCase : 0);
  reader.SetDocument(std::move(text));
  const bool wellFormed = reader.ParseDocument();
  Check(wellFormed == reader.IsWellFormed());
  CheckTable(reader);

  reader.ResetPosition();
  int top = 0;
  while (reader.FindElement() && top++ < 64) {
    const CXmlReader::Position pos = reader.CurrentPosition();
    Check(pos.element != 0 && pos.nodeType == 1);
  }
  reader.ResetPosition();
  Walk(reader);
  reader.ResetPosition();
  reader.FindChildElement(u"config");
  reader.IntoElement();
  reader.FindChildElement(u"str_OK");
  (void)reader.GetChildText();
  (void)LookUpText(reader, u"str_OK");
  for (uint32_t i = 1; i < reader.ElementCount(); ++i) (void)reader.ElementText(i);
  return 0;
}
