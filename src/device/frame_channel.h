#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "device/frames.h"
#include "model/profile_blocks.h"

// The clock of the device protocol's waits. The Windows build reads the performance
// counter and waits on a timer; tests use a fake clock that moves only when waited on.
// Every sleeper of a process reads the same time base.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual int64_t NowMicroseconds() = 0;
  // Returns once the clock has reached the deadline; at once when it has passed.
  virtual void WaitUntil(int64_t deadlineMicroseconds) = 0;

  void Wait(int milliseconds) { WaitUntil(NowMicroseconds() + 1000 * int64_t{milliseconds}); }
};

// The frame-level side of the device channel: commands, data blocks and macro uploads
// built on one primitive, writing a request frame to the driver.
//
// The protocol's waits between frames count from the moment the previous frame's write
// returned: each wait follows the send before it, so a write that takes long never eats
// into the wait after it. Waits with no frame between them end on deadlines that follow
// on from each other, so their overshoots do not add up.
class FrameChannel {
 public:
  static constexpr int kBlockWaitMs = 20;
  static constexpr int kCommandToDataWaitMs = 10;

  explicit FrameChannel(Sleeper& sleeper) : sleeper_(sleeper) {}
  virtual ~FrameChannel() = default;
  FrameChannel(const FrameChannel&) = delete;
  FrameChannel& operator=(const FrameChannel&) = delete;

  virtual bool IsOpen() const = 0;
  // The driver primitive: sends one frame through the write code; false when the channel
  // is closed or the driver refuses it. It does not take part in the waits: use SendFrame.
  virtual bool WriteFrame(const RequestFrame& frame) = 0;

  // Writes the frame, then notes the moment its write returned.
  bool SendFrame(const RequestFrame& frame);
  bool SendCommand(const Command& command);
  // Sends length bytes as 32-byte data blocks, 20 ms before each. Fails without sending when
  // data is absent or length is not a multiple of 32; stops at the first refused block.
  bool SendBlocks(const uint8_t* data, std::size_t length);
  // Encodes the record (an empty span: no record) and uploads it into slot s. Returns the
  // encoder's next entry index, non-zero for any record, whether or not the transfer worked.
  uint32_t UploadMacro(int slot, std::span<const uint8_t> record);
  // The key-map command and, when it is accepted, the 640-byte key map.
  bool SendKeyMap(const KeyMap& keyMap);

  // Waits until `milliseconds` after the previous frame's write returned, or after the end of the
  // previous wait when no frame has left since.
  void WaitAfterLastFrame(int milliseconds);
  // Waits before the next frame count from now: the start of a transfer, which owes
  // nothing to frames an earlier one sent.
  void RestartWaits();

  Sleeper& sleeper() { return sleeper_; }

 private:
  static constexpr int64_t kNoFrameYet = std::numeric_limits<int64_t>::min();

  Sleeper& sleeper_;
  // Where the next wait counts from; the user-interface thread's start-up frames and the
  // apply worker both move it.
  std::atomic<int64_t> waitsFrom_{kNoFrameYet};
};
