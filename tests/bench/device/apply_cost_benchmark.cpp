// The apply algorithm's own cost, without the protocol's waits: what the worker adds to
// the driver's time for 0, 1 and 30 macros, and the cost of encoding one macro.
#include <benchmark/benchmark.h>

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
  for (auto _ : state) {
    setup.profile->keyMap = assigned;
    FakeClock clock;
    FakeChannel channel(clock);
    benchmark::DoNotOptimize(RunApply(setup.Job(channel, clock, notifier)));
  }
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
