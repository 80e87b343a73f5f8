#include "device/frames.h"

#include <cstring>

namespace {

RequestFrame BaseFrame(uint32_t request) {
  RequestFrame frame{};
  frame.request = request;
  frame.magic = kFrameMagic;
  return frame;
}

}  // namespace

RequestFrame RegisterFrame(uint32_t semaphore) {
  RequestFrame frame = BaseFrame(kRequestRegister);
  frame.semaphore = semaphore;
  return frame;
}

RequestFrame UnregisterFrame() { return BaseFrame(kRequestUnregister); }

RequestFrame CommandFrame(const Command& command) {
  RequestFrame frame = BaseFrame(kRequestCommand);
  frame.payloadLength = kCommandSize;
  frame.commandClass = kCommandClass;
  std::memcpy(frame.payload, command.data(), kCommandSize);
  return frame;
}

RequestFrame DataBlockFrame(std::span<const uint8_t, kDataBlockSize> block) {
  RequestFrame frame = BaseFrame(kRequestDataBlock);
  frame.payloadLength = kDataBlockSize;
  std::memcpy(frame.payload, block.data(), kDataBlockSize);
  return frame;
}

RequestFrame StartupQueryFrame() {
  RequestFrame frame = BaseFrame(kRequestStartupQuery);
  frame.argument = kStartupQueryArgument;
  return frame;
}

ReadBuffer FreshReadBuffer() {
  ReadBuffer buffer{};
  buffer.magic = kFrameMagic;
  return buffer;
}

Command KeyMapCommand() { return {0x12, 0x01, 0x02, 0x80, 0, 0, 0, 0}; }
Command MacroCommand(uint8_t slot) { return {0x13, 0x01, slot, 0x02, 0, 0, 0, 0}; }
Command ColourCommand(bool first, uint8_t red, uint8_t green, uint8_t blue) {
  return {0x0C, static_cast<uint8_t>(first ? 1 : 0), red, green, blue, 0, 0, 0};
}
Command EffectCommand(bool first, uint8_t f, uint8_t g, uint8_t h) {
  return {0x0D, static_cast<uint8_t>(first ? 1 : 0), f, g, h, 0, 0, 0};
}

EffectParameters EffectForLightingMode(uint32_t mode) {
  static constexpr EffectParameters kEffects[5] = {{1, 5, 1}, {2, 2, 1}, {2, 4, 1}, {3, 2, 3}, {2, 3, 2}};
  return kEffects[mode < 5 ? mode : 2];
}

KeyboardEvent DecodeEventWord(uint32_t word) {
  return {(word & 0xC000) == 0xC000, static_cast<uint8_t>((word >> 8) & 0x0F), static_cast<uint8_t>(word & 0xFF)};
}
