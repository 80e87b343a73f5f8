#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "apply_fixture.h"
#include "fake_channel.h"

namespace {

// The worker's posts, as a queue the user-interface thread drains.
class QueueNotifier final : public ApplyNotifier {
 public:
  void Progress(int percent) override { Post(percent); }
  void Result(bool written) override { Post(written ? 1000 : 1001); }
  void CloseProgress() override { Post(-1); }
  int Next() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
    const int message = queue_.front();
    queue_.erase(queue_.begin());
    return message;
  }

 private:
  void Post(int message) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(message);
    }
    ready_.notify_one();
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<int> queue_;
};

// The worker rewrites the key map and the slot table under the page's lock while the
// user-interface thread drains messages and, like the restore operations, reads the
// profile under the same lock.
TEST(ApplyThreads, WorkerAndUserInterfaceShareTheProfileUnderTheLock) {
  ApplySetup setup;
  for (int i = 0; i < 12; ++i) {
    setup.StoreMacro(0x200 + i);
    setup.AssignMacro(kPictureKeys[i].position, 0x200 + i);
  }
  FakeClock clock;
  FakeChannel channel(clock);
  QueueNotifier notifier;
  const ApplyJob job = setup.Job(channel, clock, notifier);

  for (int round = 0; round < 3; ++round) {
    std::thread worker([&job] { RunApply(job); });
    int result = 0;
    for (int message = 0; message != -1; message = notifier.Next()) {
      if (message >= 1000) result = message;
      setup.lock.Lock();
      const uint32_t code = setup.profile->keyMap[kPictureKeys[0].position];
      const uint32_t firstSlotId = setup.slots[0].macroId;
      setup.lock.Unlock();
      EXPECT_TRUE(code == kNewMacroCode || code == MacroSlotCode(0)) << std::hex << code;
      EXPECT_TRUE(firstSlotId == 0 || firstSlotId == 0x200u);
    }
    worker.join();
    EXPECT_EQ(result, 1000);
    EXPECT_EQ(setup.profile->keyMap[kPictureKeys[11].position], MacroSlotCode(11));
    channel.sent.clear();
  }
}

}  // namespace
