// Decodes arbitrary bytes as a text file of unknown encoding (byte-order marks,
// declarations, the UTF-8 test, code-page conversion), then parses the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "i18n/text_file.h"
#include "i18n/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static CXmlReader reader;
  uint32_t flags = 0;
  const bool loaded = reader.LoadBytes(std::span<const uint8_t>(data, size), flags);
  if (flags & CXmlReader::kFlagReadMode) std::abort();
  if (!loaded && !reader.Document().empty()) std::abort();
  if (reader.Status().empty()) std::abort();
  reader.ParseDocument();
  (void)IsUtf8Text(data, size);
  return 0;
}
