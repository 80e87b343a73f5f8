#include "device/frame_channel.h"

#include "device/macro_encoding.h"

bool FrameChannel::SendFrame(const RequestFrame& frame) {
  const bool written = WriteFrame(frame);
  // The next wait follows the send: a write that took long must not shorten it.
  waitsFrom_ = sleeper_.NowMicroseconds();
  return written;
}

void FrameChannel::WaitAfterLastFrame(int milliseconds) {
  int64_t from = waitsFrom_.load();
  if (from == kNoFrameYet) from = sleeper_.NowMicroseconds();
  const int64_t deadline = from + 1000 * int64_t{milliseconds};
  sleeper_.WaitUntil(deadline);
  waitsFrom_ = deadline;
}

void FrameChannel::RestartWaits() { waitsFrom_ = sleeper_.NowMicroseconds(); }

bool FrameChannel::SendCommand(const Command& command) {
  if (!IsOpen()) return false;
  return SendFrame(CommandFrame(command));
}

bool FrameChannel::SendBlocks(const uint8_t* data, std::size_t length) {
  if (data == nullptr || length % kDataBlockSize != 0) return false;
  for (std::size_t offset = 0; offset < length; offset += kDataBlockSize) {
    WaitAfterLastFrame(kBlockWaitMs);
    if (!IsOpen()) return false;
    if (!SendFrame(DataBlockFrame(std::span<const uint8_t, kDataBlockSize>(data + offset, kDataBlockSize)))) {
      return false;
    }
  }
  return true;
}

uint32_t FrameChannel::UploadMacro(int slot, std::span<const uint8_t> record) {
  const EncodedMacro encoded = EncodeMacro(record);
  if (record.empty()) return 0;
  if (slot >= 0 && slot <= 30 && IsOpen() && SendCommand(MacroCommand(static_cast<uint8_t>(slot)))) {
    WaitAfterLastFrame(kCommandToDataWaitMs);
    SendBlocks(encoded.bytes.data(), encoded.bytes.size());
  }
  return encoded.nextEntry;
}

bool FrameChannel::SendKeyMap(const KeyMap& keyMap) {
  if (!SendCommand(KeyMapCommand())) return false;
  WaitAfterLastFrame(kCommandToDataWaitMs);
  return SendBlocks(reinterpret_cast<const uint8_t*>(keyMap.data()), sizeof(KeyMap));
}
