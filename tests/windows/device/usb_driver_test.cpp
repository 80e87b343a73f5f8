#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "apply_fixture.h"
#include "device/apply_worker_win32.h"
#include "device/macro_encoding.h"
#include "device/usb_driver.h"
#include "fake_channel.h"
#include "simulated_keyboard.h"

namespace {

// A message-only window that collects what the channel and the worker post to it.
class MessageSink {
 public:
  MessageSink() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TavixDeviceTestSink";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"TavixDeviceTestSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  ~MessageSink() { DestroyWindow(window); }

  // Pumps until `done` says so or the time runs out; keeps messages of the given range and WM_CLOSE.
  template <typename Done>
  bool Pump(UINT first, UINT last, DWORD timeoutMs, Done done) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > timeoutMs) return false;
      MSG message;
      while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
        if ((message.message >= first && message.message <= last) || message.message == WM_CLOSE) {
          received.push_back(message);
        }
      }
      if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
  }

  HWND window = nullptr;
  std::vector<MSG> received;
};

std::vector<uint8_t> Frame(const RequestFrame& frame) {
  const auto* p = reinterpret_cast<const uint8_t*>(&frame);
  return {p, p + sizeof frame};
}
std::vector<uint8_t> Frame(const KvRecord& record) { return {record.data, record.data + record.length}; }

class UsbDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(keyboard_.Available()) << "the simulated keyboard is not running";
    ASSERT_TRUE(keyboard_.SetRemoved(false));
    ASSERT_TRUE(keyboard_.Clear());
  }
  void TearDown() override {
    driver_.StopEventReader();
    keyboard_.SetRemoved(false);
  }

  SimulatedKeyboard keyboard_;
  CUSBDriver driver_;
  MessageSink sink_;
};

TEST_F(UsbDriverTest, OpenRegistersTheSemaphoreAndCloseUnregisters) {
  EXPECT_TRUE(driver_.StartEventReader(sink_.window));  // DevProbe.dll lies beside the programs
  EXPECT_NE(FindWindowW(nullptr, L"TavixZ91Drivers"), nullptr);
  ASSERT_TRUE(driver_.OpenChannel());
  EXPECT_TRUE(driver_.IsOpen());
  auto state = keyboard_.State();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->registered, 1u);
  EXPECT_NE(state->semaphoreHandle, 0u);
  EXPECT_EQ(state->semaphoreOpened, 1u);
  driver_.CloseChannel();
  EXPECT_FALSE(driver_.IsOpen());
  const auto frames = keyboard_.Frames();
  ASSERT_EQ(frames.size(), 2u);
  RequestFrame expected = RegisterFrame(state->semaphoreHandle);
  EXPECT_EQ(Frame(frames[0]), Frame(expected));
  EXPECT_EQ(Frame(frames[1]), Frame(UnregisterFrame()));
  EXPECT_EQ(keyboard_.State()->registered, 0u);
}

TEST_F(UsbDriverTest, StartupFrames) {
  ASSERT_TRUE(driver_.OpenChannel());
  EXPECT_TRUE(driver_.SendStartupQuery());
  EXPECT_TRUE(driver_.SendStartupCode(0));
  const auto state = keyboard_.State();
  EXPECT_EQ(state->startupCount, 1u);
  const auto frames = keyboard_.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Frame(frames[1]), Frame(StartupQueryFrame()));
}

TEST_F(UsbDriverTest, KeyMapTransfer) {
  ASSERT_TRUE(driver_.OpenChannel());
  ASSERT_TRUE(keyboard_.Clear());
  KeyMap keyMap = BuildFactoryKeyMap();
  keyMap[50] = 0x00060100;
  ASSERT_TRUE(driver_.SendKeyMap(keyMap));
  const auto frames = keyboard_.Frames();
  ASSERT_EQ(frames.size(), 21u);
  EXPECT_EQ(Frame(frames[0]), Frame(CommandFrame(KeyMapCommand())));
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(Frame(frames[i]), Frame(DataBlockFrame(std::span<const uint8_t, 32>(
                                    reinterpret_cast<const uint8_t*>(keyMap.data()) + 32 * (i - 1), 32))));
  }
  // 20 ms before each block and 10 ms more after the command, as the driver timed them.
  // Each wait counts from when the frame before it left, which can be some milliseconds
  // before the driver's process took it on a busy machine; over the whole transfer only
  // the first frame's delay remains.
  EXPECT_GE(frames[20].timeMicroseconds - frames[0].timeMicroseconds, 410000u - 20000u);
  const auto state = keyboard_.State();
  EXPECT_EQ(state->keyMapComplete, 1u);
  EXPECT_EQ(std::memcmp(state->keyMap, keyMap.data(), 640), 0);
}

TEST_F(UsbDriverTest, MacroUploadMatchesTheEncoding) {
  ASSERT_TRUE(driver_.OpenChannel());
  std::vector<EventItem> items{MakeEventItem(kItemPause, 2000), MakeEventItem(kItemPress, 0x41),
                               MakeEventItem(kItemPause, 50), MakeEventItem(kItemRelease, 0x41),
                               MakeEventItem(kItemPause, 2000)};
  const auto record = *BuildMacroRecord(items, u"Upload", 0x31, u"3");
  EXPECT_EQ(driver_.UploadMacro(29, record), 7u);  // long pause, press, release, long pause
  const auto state = keyboard_.State();
  EXPECT_EQ(state->slotComplete[29], 1u);
  const EncodedMacro encoded = EncodeMacro(record);
  EXPECT_EQ(std::memcmp(state->slots[29], encoded.bytes.data(), 512), 0);
}

TEST_F(UsbDriverTest, RefusedFramesAndRemoval) {
  ASSERT_TRUE(driver_.OpenChannel());
  std::vector<uint8_t> data(640, 0x5A);
  ASSERT_TRUE(keyboard_.FailNext(1));
  EXPECT_FALSE(driver_.SendBlocks(data.data(), data.size()));
  EXPECT_EQ(keyboard_.Frames().size(), 2u);  // register, then the refused first block only
  ASSERT_TRUE(keyboard_.SetRemoved(true));
  EXPECT_FALSE(driver_.SendCommand(KeyMapCommand()));
  driver_.CloseChannel();
  EXPECT_FALSE(driver_.OpenChannel());
  EXPECT_FALSE(driver_.IsOpen());
  driver_.StartEventReader(sink_.window);
  EXPECT_FALSE(driver_.OpenHidHandle());
  ASSERT_TRUE(keyboard_.SetRemoved(false));
  EXPECT_TRUE(driver_.OpenHidHandle());
  EXPECT_NE(driver_.HidHandle(), nullptr);
}

TEST_F(UsbDriverTest, QueuedEventArrivesAsMessage) {
  ASSERT_TRUE(driver_.StartEventReader(sink_.window));
  ASSERT_TRUE(driver_.OpenChannel());
  const uint32_t word = 0xC208;
  ASSERT_TRUE(keyboard_.QueueEvents(std::span<const uint32_t>(&word, 1)));
  ASSERT_TRUE(sink_.Pump(0x7EB, 0x7EB, 10000, [&] { return !sink_.received.empty(); }));
  EXPECT_EQ(sink_.received[0].wParam, 0xC208u);
  EXPECT_EQ(sink_.received[0].lParam, 0);
}

TEST_F(UsbDriverTest, BurstOfEightThousandEventsArrivesInOrder) {
  ASSERT_TRUE(driver_.StartEventReader(sink_.window));
  ASSERT_TRUE(driver_.OpenChannel());
  std::vector<uint32_t> words(8000);
  for (uint32_t i = 0; i < words.size(); ++i) words[i] = 0x10000 + i;
  ASSERT_TRUE(keyboard_.QueueEvents(words));
  ASSERT_TRUE(sink_.Pump(0x7EB, 0x7EB, 120000, [&] { return sink_.received.size() >= words.size(); }))
      << sink_.received.size() << " events arrived";
  for (uint32_t i = 0; i < words.size(); ++i) ASSERT_EQ(sink_.received[i].wParam, words[i]) << i;
  EXPECT_EQ(keyboard_.State()->eventsQueued, 0u);
}

// The whole apply through the real channel: the driver's record equals, byte for byte,
// the frames the same apply sends to a recording fake.
TEST_F(UsbDriverTest, WholeApplySendsTheExpectedFrames) {
  ApplySetup expectedSetup, realSetup;
  for (ApplySetup* setup : {&expectedSetup, &realSetup}) {
    setup->StoreMacro(0x501);
    setup->StoreMacro(0x502, 0x42, true);
    setup->AssignMacro(50, 0x501);
    setup->AssignMacro(58, 0x501);
    setup->AssignMacro(74, 0x502);
    setup->AssignMacro(32, 0x503);  // not stored
    setup->profile->settings.red = 10;
    setup->profile->settings.green = 20;
    setup->profile->settings.blue = 30;
    setup->profile->settings.lightingMode = 3;
  }
  FakeClock clock;
  FakeChannel fake(clock);
  RecordingNotifier fakeNotifier;
  ASSERT_TRUE(RunApply(expectedSetup.Job(fake, clock, fakeNotifier)));

  ASSERT_TRUE(driver_.OpenChannel());
  ASSERT_TRUE(keyboard_.Clear());
  ASSERT_TRUE(sink_.window);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  PreciseSleeper sleeper;
  RecordingNotifier unused;
  ApplyJob job = realSetup.Job(driver_, sleeper, unused);
  const HANDLE thread = StartApplyWorker(job, sink_.window, sink_.window, mutex);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(sink_.Pump(0x42B, 0x704, 30000, [&] {
    for (const MSG& m : sink_.received)
      if (m.message == WM_CLOSE) return true;
    return false;
  }));
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(mutex);

  const auto frames = keyboard_.Frames();
  ASSERT_EQ(frames.size(), fake.sent.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(Frame(frames[i]), Frame(fake.sent[i].frame)) << i;
  EXPECT_EQ(realSetup.profile->keyMap, expectedSetup.profile->keyMap);
  EXPECT_EQ(std::memcmp(keyboard_.State()->keyMap, realSetup.profile->keyMap.data(), 640), 0);

  // Progress 0x42B in order, then 0x703, then WM_CLOSE.
  std::vector<int> progress;
  std::vector<UINT> others;
  for (const MSG& m : sink_.received) {
    if (m.message == kMessageApplyProgress) progress.push_back(static_cast<int>(m.wParam));
    else others.push_back(m.message);
  }
  EXPECT_EQ(progress, fakeNotifier.progress);
  EXPECT_EQ(others, (std::vector<UINT>{kMessageProfileWritten, WM_CLOSE}));
}

TEST_F(UsbDriverTest, ApplyWithoutChannelPostsFailureAndCloses) {
  ApplySetup setup;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  PreciseSleeper sleeper;
  RecordingNotifier unused;
  const HANDLE thread = StartApplyWorker(setup.Job(driver_, sleeper, unused), sink_.window, nullptr, mutex);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(mutex);
  sink_.Pump(0x42B, 0x704, 2000, [&] { return !sink_.received.empty(); });
  ASSERT_EQ(sink_.received.size(), 1u);  // no progress window: only the result
  EXPECT_EQ(sink_.received[0].message, kMessageWritingFailed);
  EXPECT_TRUE(keyboard_.Frames().empty());
}

}  // namespace

namespace {

// Device removed before the worker starts: nothing is sent, the progress window is closed
// so the modal progress dialog ends, and the page still learns that its transfer ended
// (with its id and profile), so nothing stays waiting for it.
TEST_F(UsbDriverTest, RemovedDeviceOnlyClosesTheProgressWindow) {
  ASSERT_TRUE(driver_.OpenChannel());
  ASSERT_TRUE(keyboard_.Clear());
  ApplySetup setup;
  setup.deviceRemoved = true;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  PreciseSleeper sleeper;
  RecordingNotifier unused;
  ApplyJob job = setup.Job(driver_, sleeper, unused);
  job.transferId = 42;
  job.profileIndex = 3;
  const HANDLE thread = StartApplyWorker(job, sink_.window, sink_.window, mutex);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD exitCode = 7;
  GetExitCodeThread(thread, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(thread);
  CloseHandle(mutex);
  sink_.Pump(0x42B, 0x704, 2000, [&] { return sink_.received.size() >= 2; });
  ASSERT_EQ(sink_.received.size(), 2u);
  EXPECT_EQ(sink_.received[0].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(sink_.received[1].message, kMessageWritingFailed);
  EXPECT_EQ(sink_.received[1].wParam, 42u);
  EXPECT_EQ(sink_.received[1].lParam, 3);
  EXPECT_TRUE(keyboard_.Frames().empty());
}

}  // namespace
