#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/frames.h"
#include "model/profile_blocks.h"

// Waits of the device protocol. The Windows build waits on the system clock; tests use a
// fake clock so they can check every wait without taking the time.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void Wait(int milliseconds) = 0;
};

// The frame-level side of the device channel: commands, data blocks and macro uploads
// built on one primitive, writing a request frame to the driver.
class FrameChannel {
 public:
  static constexpr int kBlockWaitMs = 20;
  static constexpr int kCommandToDataWaitMs = 10;

  explicit FrameChannel(Sleeper& sleeper) : sleeper_(sleeper) {}
  virtual ~FrameChannel() = default;
  FrameChannel(const FrameChannel&) = delete;
  FrameChannel& operator=(const FrameChannel&) = delete;

  virtual bool IsOpen() const = 0;
  // Sends one frame through the write code; false when the channel is closed or the driver refuses it.
  virtual bool WriteFrame(const RequestFrame& frame) = 0;

  bool SendCommand(const Command& command);
  // Sends length bytes as 32-byte data blocks, 20 ms before each. Fails without sending when
  // data is absent or length is not a multiple of 32; stops at the first refused block.
  bool SendBlocks(const uint8_t* data, std::size_t length);
  // Encodes the record (an empty span: no record) and uploads it into slot s. Returns the
  // encoder's next entry index, non-zero for any record, whether or not the transfer worked.
  uint32_t UploadMacro(int slot, std::span<const uint8_t> record);
  // The key-map command and, when it is accepted, the 640-byte key map.
  bool SendKeyMap(const KeyMap& keyMap);

  Sleeper& sleeper() { return sleeper_; }

 private:
  Sleeper& sleeper_;
};
