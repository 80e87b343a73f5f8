// Apply wall time through the real channel and the simulated keyboard, from the first to
// the last frame as the driver timed them, against the protocol floor: the sum of the
// waits the protocol demands between those frames. Prints figures; it passes or fails nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "apply_fixture.h"
#include "device/usb_driver.h"
#include "fake_channel.h"
#include "simulated_keyboard.h"

namespace {

class NoNotifier final : public ApplyNotifier {
 public:
  void Progress(int) override {}
  void Result(bool) override {}
  void CloseProgress() override {}
};

void AssignMacros(ApplySetup& setup, int macros) {
  for (int i = 0; i < macros; ++i) {
    setup.StoreMacro(0x700 + i, static_cast<uint8_t>(0x41 + i % 26));
    setup.AssignMacro(kPictureKeys[i].position, 0x700 + i);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  SimulatedKeyboard keyboard;
  if (!keyboard.Available()) {
    std::printf("the simulated keyboard is not running\n");
    return 1;
  }
  keyboard.SetRemoved(false);
  CUSBDriver driver;
  if (!driver.OpenChannel()) {
    std::printf("cannot open the device channel\n");
    return 1;
  }
  std::printf("waits on a %s timer\n", PreciseSleeper().HighResolution() ? "high-resolution" : "standard");
  std::printf("%-8s %8s %12s %12s %8s\n", "macros", "frames", "floor ms", "wall ms", "ratio");
  for (int macros : {0, 1, 30}) {
    ApplySetup fakeSetup;
    AssignMacros(fakeSetup, macros);
    FakeClock clock;
    FakeChannel fake(clock);
    NoNotifier notifier;
    RunApply(fakeSetup.Job(fake, clock, notifier));
    const double floorMs = static_cast<double>(fake.sent.back().time - fake.sent.front().time);

    std::vector<double> walls;
    std::size_t frames = 0;
    for (int round = 0; round < rounds; ++round) {
      ApplySetup setup;
      AssignMacros(setup, macros);
      keyboard.Clear();
      PreciseSleeper sleeper;
      RunApply(setup.Job(driver, sleeper, notifier));
      const auto recorded = keyboard.Frames();
      frames = recorded.size();
      if (recorded.size() != fake.sent.size()) {
        std::printf("frame count differs: %zu recorded, %zu expected\n", recorded.size(), fake.sent.size());
        return 1;
      }
      walls.push_back((recorded.back().timeMicroseconds - recorded.front().timeMicroseconds) / 1000.0);
      if (round == 0) {
        // Excess of each gap over its mandated wait, in microseconds, as the driver saw it.
        std::vector<long long> excess;
        for (std::size_t i = 1; i < recorded.size(); ++i) {
          const long long gap = static_cast<long long>(recorded[i].timeMicroseconds - recorded[i - 1].timeMicroseconds);
          excess.push_back(gap - 1000 * (fake.sent[i].time - fake.sent[i - 1].time));
        }
        std::sort(excess.begin(), excess.end());
        std::printf("  gap excess us: min %lld, median %lld, p90 %lld, max %lld\n", excess.front(),
                    excess[excess.size() / 2], excess[excess.size() * 9 / 10], excess.back());
      }
    }
    std::sort(walls.begin(), walls.end());
    const double median = walls[walls.size() / 2];
    std::printf("%-8d %8zu %12.1f %12.1f %8.4f   (min %.1f, max %.1f over %d runs)\n", macros, frames, floorMs,
                median, median / floorMs, walls.front(), walls.back(), rounds);
  }
  driver.CloseChannel();
  return 0;
}
