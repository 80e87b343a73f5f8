#include "device/frame_channel.h"

#include "device/macro_encoding.h"

bool FrameChannel::SendCommand(const Command& command) {
  if (!IsOpen()) return false;
  return WriteFrame(CommandFrame(command));
}

bool FrameChannel::SendBlocks(const uint8_t* data, std::size_t length) {
  if (data == nullptr || length % kDataBlockSize != 0) return false;
  for (std::size_t offset = 0; offset < length; offset += kDataBlockSize) {
    sleeper_.Wait(kBlockWaitMs);
    if (!IsOpen()) return false;
    if (!WriteFrame(DataBlockFrame(std::span<const uint8_t, kDataBlockSize>(data + offset, kDataBlockSize)))) {
      return false;
    }
  }
  return true;
}

uint32_t FrameChannel::UploadMacro(int slot, std::span<const uint8_t> record) {
  const EncodedMacro encoded = EncodeMacro(record);
  if (record.empty()) return 0;
  if (slot >= 0 && slot <= 30 && IsOpen() && SendCommand(MacroCommand(static_cast<uint8_t>(slot)))) {
    sleeper_.Wait(kCommandToDataWaitMs);
    SendBlocks(encoded.bytes.data(), encoded.bytes.size());
  }
  return encoded.nextEntry;
}

bool FrameChannel::SendKeyMap(const KeyMap& keyMap) {
  if (!SendCommand(KeyMapCommand())) return false;
  sleeper_.Wait(kCommandToDataWaitMs);
  return SendBlocks(reinterpret_cast<const uint8_t*>(keyMap.data()), sizeof(KeyMap));
}
