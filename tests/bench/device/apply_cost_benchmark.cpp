// The apply algorithm's own cost, without the protocol's waits: what the worker adds to
// the driver's time for 0, 1 and 30 macros, and the cost of encoding one macro.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../../native/device/apply_fixture.h"
#include "../../native/device/fake_channel.h"
#include "device/macro_encoding.h"

namespace {

class NoNotifier final : public ApplyNotifier {
 public:
  void Progress(int) override {}
  void Result(bool) override {}
  void CloseProgress() override {}
};

void BM_ApplyWithoutWaits(benchmark::State& state) {
  const int macros = static_cast<int>(state.range(0));
  ApplySetup setup;
  for (int i = 0; i < macros; ++i) {
    setup.StoreMacro(0x700 + i);
    setup.AssignMacro(kPictureKeys[i].position, 0x700 + i);
  }
  const KeyMap assigned = setup.profile->keyMap;
  NoNotifier notifier;
  // The protocol's own waits are the floor no apply can go below; the worker's work comes
  // on top of them.
  int64_t floorMs = 0;
  double workSeconds = 0;
  for (auto _ : state) {
    setup.profile->keyMap = assigned;
    FakeClock clock;
    FakeChannel channel(clock);
    const auto started = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunApply(setup.Job(channel, clock, notifier)));
    workSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    floorMs = clock.now;
  }
  const double workMs = state.iterations() > 0 ? workSeconds * 1000.0 / static_cast<double>(state.iterations()) : 0;
  state.counters["floor_ms"] = static_cast<double>(floorMs);
  state.counters["ratio_to_floor"] = floorMs > 0 ? (static_cast<double>(floorMs) + workMs) / static_cast<double>(floorMs) : 0;
}
BENCHMARK(BM_ApplyWithoutWaits)->Arg(0)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_EncodeMacro(benchmark::State& state) {
  std::vector<EventItem> items;
  for (int i = 0; i < 300; ++i) {
    items.push_back(MakeEventItem(i % 3 == 2 ? kItemPause : (i % 3 ? kItemRelease : kItemPress), i % 3 == 2 ? 40 : 0x41));
  }
  const auto record = *BuildMacroRecord(items, u"Bench", 1, u"1");
  for (auto _ : state) benchmark::DoNotOptimize(EncodeMacro(record));
}
BENCHMARK(BM_EncodeMacro);

}  // namespace

BENCHMARK_MAIN();
