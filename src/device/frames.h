#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The driver's device file and control codes (device type 0x22, buffered, any access).
inline constexpr char16_t kDevicePath[] = u"\\\\.\\kvdrvx";
inline constexpr uint32_t kWriteCode = 0x22240C;   // a 180-byte request frame in, nothing out
inline constexpr uint32_t kReadCode = 0x222408;    // a 60-byte buffer in and out
inline constexpr uint32_t kStartupCode = 0x222410;  // 4 bytes in, nothing out
inline constexpr uint32_t kFrameMagic = 0x40055E7D;  // product id 0x4005, vendor id 0x5E7D

enum FrameRequest : uint32_t {
  kRequestRegister = 1,
  kRequestUnregister = 2,
  kRequestCommand = 8,
  kRequestStartupQuery = 0x20,
  kRequestDataBlock = 0x100,
};
inline constexpr uint32_t kCommandClass = 0x00020300;
inline constexpr uint32_t kStartupQueryArgument = 0x00020004;
inline constexpr std::size_t kDataBlockSize = 32;
inline constexpr std::size_t kCommandSize = 8;

struct RequestFrame {
  uint32_t request;
  uint32_t reserved4[2];
  uint32_t argument;
  uint32_t reserved16[2];
  uint32_t payloadLength;
  uint32_t commandClass;
  uint8_t payload[84];
  uint32_t magic;
  uint8_t reserved120[52];
  uint32_t semaphore;  // the program's event semaphore handle, converted to 32 bits
  uint32_t reserved176;
};
static_assert(sizeof(RequestFrame) == 180);
static_assert(offsetof(RequestFrame, argument) == 12);
static_assert(offsetof(RequestFrame, payloadLength) == 24);
static_assert(offsetof(RequestFrame, commandClass) == 28);
static_assert(offsetof(RequestFrame, payload) == 32);
static_assert(offsetof(RequestFrame, magic) == 116);
static_assert(offsetof(RequestFrame, semaphore) == 172);

struct ReadBuffer {
  uint32_t eventWord;
  uint32_t magic;
  uint8_t reserved[52];
};
static_assert(sizeof(ReadBuffer) == 60);

using Command = std::array<uint8_t, kCommandSize>;

RequestFrame RegisterFrame(uint32_t semaphore);
RequestFrame UnregisterFrame();
RequestFrame CommandFrame(const Command& command);
RequestFrame DataBlockFrame(std::span<const uint8_t, kDataBlockSize> block);
RequestFrame StartupQueryFrame();
ReadBuffer FreshReadBuffer();

Command KeyMapCommand();
Command MacroCommand(uint8_t slot);
Command ColourCommand(bool first, uint8_t red, uint8_t green, uint8_t blue);
Command EffectCommand(bool first, uint8_t f, uint8_t g, uint8_t h);

struct EffectParameters {
  uint8_t f, g, h;
};
// f, g, h of the effect command for a lighting mode 0 to 4; other modes never occur and
// are sent as mode 2, the default effect.
EffectParameters EffectForLightingMode(uint32_t mode);

// Event word: bits 14 and 15 mark a function key, bits 8-11 the function, bits 0-7 the position.
struct KeyboardEvent {
  bool isFunctionKey;
  uint8_t function;
  uint8_t position;
};
KeyboardEvent DecodeEventWord(uint32_t word);
