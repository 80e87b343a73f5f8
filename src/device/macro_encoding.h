#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr std::size_t kEncodedMacroSize = 512;
inline constexpr uint32_t kLastEncodedEntry = 255;

// A macro record as the keyboard takes it: the repeat count (high byte first), then
// two-byte entries 1 to 255 of key presses, releases and long pauses.
struct EncodedMacro {
  std::array<uint8_t, kEncodedMacroSize> bytes{};
  uint32_t nextEntry = 0;  // the next free entry index; 0 only without a record
};

// Encodes a record; an empty span stands for no record. Reads no more events than the
// record's bounded event count.
EncodedMacro EncodeMacro(std::span<const uint8_t> record);
