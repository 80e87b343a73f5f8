// Parses one ~10 MB document with CXmlReader (from its UTF-16 text) and with pugixml
// (from its UTF-8 text, in place), and reports both times and their ratio.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <time.h>

#include <cstring>
#include <string>
#include <vector>

#include "i18n/xml_reader.h"

namespace {

// A language-file-like document: nested sections, attributes, texts with references,
// comments and CDATA, about 10 MB of UTF-8.
const std::string& Utf8Document() {
  static const std::string text = [] {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<languages>\n";
    int n = 0;
    while (s.size() < 10 * 1024 * 1024) {
      s += "<language name=\"lang" + std::to_string(n) + "\" code=\"x" + std::to_string(n) + "\">\n<!-- set " +
           std::to_string(n) + " -->\n<config>\n";
      for (int i = 0; i < 40; ++i) {
        s += "\t<str_item" + std::to_string(i) + " id=\"" + std::to_string(i) + "\">Caption " + std::to_string(i) +
             " &amp; more text, \xC3\xA9t\xC3\xA9 &#x263A;</str_item" + std::to_string(i) + ">\n";
      }
      s += "\t<str_cdata><![CDATA[<b>raw</b>]]></str_cdata>\n\t<empty/>\n<config><str_nested>Nested</str_nested></config>\n";
      s += "</config>\n</language>\n";
      ++n;
    }
    s += "</languages>\n";
    return s;
  }();
  return text;
}

const std::u16string& Utf16Document() {
  static const std::u16string text = [] {
    const std::string& s = Utf8Document();
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char b = static_cast<unsigned char>(s[i]);
      if (b < 0x80) {
        out.push_back(b);
        ++i;
      } else {  // only two-byte sequences occur in the document
        out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | (s[i + 1] & 0x3F)));
        i += 2;
      }
    }
    return out;
  }();
  return text;
}

void BM_CXmlReader(benchmark::State& state) {
  CXmlReader reader;
  reader.SetDocument(Utf16Document());
  for (auto _ : state) {
    const bool ok = reader.ParseDocument();
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("not well-formed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Utf8Document().size()));
  state.counters["elements"] = reader.ElementCount() - 1;
}

void BM_Pugixml(benchmark::State& state) {
  const std::string& source = Utf8Document();
  std::vector<char> buffer(source.size());
  std::size_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(buffer.data(), source.data(), source.size());
    pugi::xml_document document;
    state.ResumeTiming();
    const pugi::xml_parse_result result = document.load_buffer_inplace(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(result.status);
    if (!result) state.SkipWithError("pugixml parse failed");
    state.PauseTiming();
    if (nodes == 0) nodes = document.select_nodes("//*").size();
    document.reset();  // free the tree outside the timed part
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
  state.counters["elements"] = static_cast<double>(nodes);
}

double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Both parsers alternately in one loop, timed in thread CPU time, so that other load on
// the machine hits neither of them.
void BM_Ratio(benchmark::State& state) {
  CXmlReader reader;
  reader.SetDocument(Utf16Document());
  const std::string& source = Utf8Document();
  std::vector<char> buffer(source.size());
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpuMilliseconds();
    benchmark::DoNotOptimize(reader.ParseDocument());
    ours += ThreadCpuMilliseconds() - t0;
    std::memcpy(buffer.data(), source.data(), source.size());
    pugi::xml_document document;
    const double t1 = ThreadCpuMilliseconds();
    benchmark::DoNotOptimize(document.load_buffer_inplace(buffer.data(), buffer.size()).status);
    theirs += ThreadCpuMilliseconds() - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cxmlreader_cpu_ms"] = ours / n;
  state.counters["pugixml_cpu_ms"] = theirs / n;
  state.counters["ratio_ours_to_pugixml"] = ours / theirs;
}

}  // namespace

BENCHMARK(BM_CXmlReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_MAIN();
