#include "device/macro_encoding.h"

#include "macros/macro_record.h"
#include "model/key_codes.h"

namespace {

enum PauseUnit : uint8_t { kUnit20ms = 1, kUnit50ms = 2, kUnit100ms = 3 };

class Encoder {
 public:
  explicit Encoder(EncodedMacro& out) : out_(out) {}

  uint32_t k = 1;

  void KeyEntry(uint8_t flags, uint32_t virtualKey) {
    out_.bytes[2 * k] = flags;
    out_.bytes[2 * k + 1] = VirtualKeyToUsage(static_cast<uint8_t>(virtualKey));
    ++k;
    lastIsKey_ = true;
  }
  void ZeroEntry() {
    ++k;
    lastIsKey_ = false;
  }
  // False when the pause does not fit any more: the encoding ends there.
  bool LongPause(PauseUnit unit, uint32_t count) {
    if (k > kLastEncodedEntry - 1) return false;
    out_.bytes[2 * k] = 0x00;
    out_.bytes[2 * k + 1] = unit;
    out_.bytes[2 * k + 2] = static_cast<uint8_t>(count >> 8);
    out_.bytes[2 * k + 3] = static_cast<uint8_t>(count);
    k += 2;
    lastIsKey_ = false;
    return true;
  }
  // A short pause rides in the delay bits (0-6) of the key entry written last. When there
  // is no such entry, or the delay would overflow into bit 7 (which tells a release from a
  // press), the pause cannot fold and has to be written as a long pause.
  bool FoldIntoLastEntry(uint32_t milliseconds) {
    if (!lastIsKey_) return false;
    uint8_t& delay = out_.bytes[2 * (k - 1)];
    const uint32_t sum = (delay & 0x7Fu) + ((milliseconds / 10) & 0x7F);
    if (sum > 0x7F) return false;
    delay = static_cast<uint8_t>((delay & 0x80) | sum);
    return true;
  }

 private:
  EncodedMacro& out_;
  bool lastIsKey_ = false;
};

}  // namespace

EncodedMacro EncodeMacro(std::span<const uint8_t> bytes) {
  EncodedMacro encoded;
  if (bytes.empty()) return encoded;
  const MacroRecordView record(bytes);
  const uint32_t repeat = record.Repeat();
  encoded.bytes[0] = static_cast<uint8_t>(repeat >> 8);
  encoded.bytes[1] = static_cast<uint8_t>(repeat);

  Encoder encoder(encoded);
  const uint32_t count = record.IsValid() ? record.EventCount() : 0;
  for (uint32_t i = 0; i < count && encoder.k <= kLastEncodedEntry; ++i) {
    const uint32_t word = record.Event(i);
    const uint32_t value = EventValue(word);
    switch (EventKind(word)) {
      case kEventPress: encoder.KeyEntry(0x00, value); break;
      case kEventRelease: encoder.KeyEntry(0x80, value); break;
      case kEventPause: {
        bool fitted = true;
        if (i == 0) {
          fitted = encoder.LongPause(kUnit100ms, (value & 0xFFFF) / 100);
        } else if (value <= 1270) {
          if (!encoder.FoldIntoLastEntry(value)) fitted = encoder.LongPause(kUnit20ms, value / 20);
        } else if (value <= 1310700) {
          fitted = encoder.LongPause(kUnit20ms, value / 20);
        } else if (value <= 3276750) {
          fitted = encoder.LongPause(kUnit50ms, value / 50);
        } else if (value <= 6553500) {
          fitted = encoder.LongPause(kUnit100ms, value / 100);
        } else {
          encoder.ZeroEntry();  // too long for the keyboard
        }
        if (!fitted) i = count;
        break;
      }
      default: encoder.ZeroEntry(); break;
    }
  }
  encoded.nextEntry = encoder.k;
  return encoded;
}
