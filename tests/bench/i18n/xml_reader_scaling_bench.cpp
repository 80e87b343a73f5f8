// The markup reader's time per input byte for growing documents, 16 KB to 1 MB: a language
// file scaled up, and hostile shapes that once took time growing with the square of their
// size (prints figures, no pass/fail). A document of N characters stands for a file of N
// bytes (ASCII markup), so "time_per_byte" is the parse time over N. Each round grows the
// element table anew, as a first parse does; where the C library returns that memory to the
// system between rounds, page faults add to the larger sizes (MALLOC_MMAP_THRESHOLD_ and
// MALLOC_TRIM_THRESHOLD_ of 268435456 keep it, leaving the reader's own time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "i18n/xml_reader.h"

namespace {

std::u16string Repeat(std::u16string_view piece, std::size_t size) {
  std::u16string text;
  text.reserve(size + piece.size());
  while (text.size() + piece.size() <= size) text += piece;
  return text;
}

// The shipped English file with its texts repeated inside its one <config> element.
std::u16string LanguageFile(std::size_t size) {
  static const std::u16string file = [] {
    std::ifstream in(TAVIX_LANGUAGE_FILE, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CXmlReader reader;
    uint32_t flags = 0;
    reader.LoadBytes(bytes, flags);
    return reader.Document();
  }();
  const std::size_t open = file.find(u"<config>") + 8;
  const std::size_t close = file.rfind(u"</config>");
  const std::u16string_view head = std::u16string_view(file).substr(0, open);
  const std::u16string_view tail = std::u16string_view(file).substr(close);
  return std::u16string(head) + Repeat(std::u16string_view(file).substr(open, close - open),
                                       size - head.size() - tail.size()) +
         std::u16string(tail);
}

std::u16string Deep(std::u16string_view open, std::u16string_view middle, std::u16string_view close,
                    std::size_t size) {
  const std::size_t depth = CXmlReader::kMaxDepth;
  std::u16string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += Repeat(middle, size - depth * (open.size() + close.size()));
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

struct Shape {
  const char* name;
  std::function<std::u16string(std::size_t)> make;
};

const Shape kShapes[] = {
    {"language_file", LanguageFile},
    {"unclosed_elements", [](std::size_t n) { return Repeat(u"<a>", n); }},
    {"unclosed_ended_by_mismatch", [](std::size_t n) { return u"<r>" + Repeat(u"<x><a></x>", n - 7) + u"</r>"; }},
    {"unclosed_nested_ended_by_mismatch",
     [](std::size_t n) {
       return u"<r>" + Repeat(u"<x>" + Repeat(u"<a>", 3 * (CXmlReader::kMaxDepth - 2)) + u"</x>", n - 7) + u"</r>";
     }},
    {"stray_end_tags", [](std::size_t n) { return u"<r>" + Repeat(u"</a>", n - 7) + u"</r>"; }},
    {"stray_end_tags_below_deepest", [](std::size_t n) { return Deep(u"<a>", u"</b>", u"</a>", n); }},
    {"stray_end_tag_after_each_start", [](std::size_t n) { return u"<r>" + Repeat(u"<a></b>", n - 7) + u"</r>"; }},
    {"end_tags_passing_over_levels",
     [](std::size_t n) {
       return u"<r>" + Repeat(Repeat(u"<a><b>", 600) + Repeat(u"</a>", 400), n - 7) + u"</r>";
     }},
    {"empty_elements", [](std::size_t n) { return u"<r>" + Repeat(u"<e/>", n - 7) + u"</r>"; }},
};

void BM_Parse(benchmark::State& state, const Shape& shape) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024;
  CXmlReader reader;
  reader.SetDocument(shape.make(size));
  const double bytes = static_cast<double>(reader.Document().size());
  bool wellFormed = false;
  for (auto _ : state) {
    wellFormed = reader.ParseDocument();
    benchmark::DoNotOptimize(wellFormed);
  }
  state.counters["time_per_byte"] =
      benchmark::Counter(bytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["elements"] = reader.ElementCount() - 1;
  state.counters["well_formed"] = wellFormed;
}

const bool kRegistered = [] {
  for (const Shape& shape : kShapes) {
    benchmark::RegisterBenchmark(shape.name, BM_Parse, shape)
        ->RangeMultiplier(4)
        ->Range(16, 1024)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
