#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "device/frame_channel.h"
#include "model/profile_blocks.h"

inline constexpr int kMacroSlotCount = 30;
inline constexpr uint8_t kNoSlot = 255;

// Which macro the keyboard holds in which slot; rebuilt by every apply.
struct MacroSlot {
  uint32_t macroId = 0;  // 0 = free
  uint8_t slot = kNoSlot;
};
using MacroSlotTable = std::array<MacroSlot, kMacroSlotCount>;

// How the worker reports. Progress goes to the progress window (when one is shown), the
// result to the keyboard page; CloseProgress is called once on every way out.
class ApplyNotifier {
 public:
  virtual ~ApplyNotifier() = default;
  virtual void Progress(int percent) = 0;
  virtual void Result(bool written) = 0;
  virtual void CloseProgress() = 0;
};

// The keyboard page's lock, held by the worker for the whole transfer.
class ApplyLock {
 public:
  virtual ~ApplyLock() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

using MacroReader = std::function<std::optional<std::vector<uint8_t>>(uint32_t macroId)>;

// The 144 key buttons of the keyboard page by position: the picture keys in button order,
// then the 40 spare buttons, which carry position 0.
inline constexpr int kKeyButtonCount = 144;
std::array<int, kKeyButtonCount> KeyButtonPositions();

struct ApplyJob {
  ProfileBuffers* profile = nullptr;  // null: the keyboard page is gone
  // Keeps what `profile` points into alive for as long as the worker holds the job.
  std::shared_ptr<void> keepAlive;
  // Which transfer this is and which profile it carries; the result names both.
  uint32_t transferId = 0;
  int profileIndex = 0;
  const KeyMap* factoryKeyMap = nullptr;
  MacroSlotTable* slots = nullptr;
  std::span<const int> keyButtons;  // usually KeyButtonPositions()
  std::span<const int> gKeyButtons;  // usually kGKeyPositions
  MacroReader readMacro;
  FrameChannel* channel = nullptr;
  // The worker's own waits, before it starts and before it reports success; the waits
  // between frames are the channel's, counted from when the previous frame left.
  Sleeper* sleeper = nullptr;
  ApplyLock* lock = nullptr;
  ApplyNotifier* notifier = nullptr;
  const std::atomic<bool>* deviceRemoved = nullptr;
};

// The worker's whole run: places the profile's macros in the keyboard's slots, rewrites
// macro keys to their slots, sends key map, colour and effect, and reports. Returns the
// result it reported (false also when it ended early without one).
bool RunApply(const ApplyJob& job);

// Resolves the macro of one position (exposed for tests): rewrites keyMap[position].
void ResolveMacroKey(const ApplyJob& job, int position);
