#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "device/frame_channel.h"

// A clock that moves only when the code under test waits.
class FakeClock final : public Sleeper {
 public:
  void Wait(int milliseconds) override {
    now += milliseconds;
    waits.push_back(milliseconds);
  }
  int64_t now = 0;
  std::vector<int> waits;
};

// A driver that keeps every frame with the fake time it arrived at.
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
    return accept;
  }

  bool open = true;
  // Frames for which this returns true are refused (after being recorded).
  std::function<bool(const RequestFrame&, std::size_t index)> refuse;
  std::vector<Sent> sent;

 private:
  FakeClock& clock_;
};
