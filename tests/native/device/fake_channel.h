#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "device/frame_channel.h"

// A clock in milliseconds that moves only when the code under test waits, or when a test
// lets time pass. A wait may be made to end late, as a real timer's does.
class FakeClock final : public Sleeper {
 public:
  int64_t NowMicroseconds() override { return 1000 * now; }
  void WaitUntil(int64_t deadlineMicroseconds) override {
    const int64_t deadline = (deadlineMicroseconds + 999) / 1000;
    waits.push_back(static_cast<int>(std::max<int64_t>(0, deadline - now)));
    if (deadline > now) now = deadline + lateMs;
  }
  int64_t now = 0;
  int lateMs = 0;
  // What each wait had left to go when it began, in milliseconds.
  std::vector<int> waits;
};

// A driver that keeps every frame with the fake time it arrived at; each frame's round
// trip to the driver and back takes roundTripMs.
class FakeChannel final : public FrameChannel {
 public:
  explicit FakeChannel(FakeClock& clock) : FrameChannel(clock), clock_(clock) {}

  struct Sent {
    int64_t time;
    RequestFrame frame;
  };

  bool IsOpen() const override { return open; }
  bool WriteFrame(const RequestFrame& frame) override {
    if (!open) return false;
    const bool accept = !refuse || !refuse(frame, sent.size());
    sent.push_back({clock_.now, frame});
    clock_.now += roundTripMs;
    return accept;
  }

  bool open = true;
  int roundTripMs = 0;
  // Frames for which this returns true are refused (after being recorded).
  std::function<bool(const RequestFrame&, std::size_t index)> refuse;
  std::vector<Sent> sent;

 private:
  FakeClock& clock_;
};
