#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "device/apply_worker.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"

// What the worker reported, in order.
class RecordingNotifier final : public ApplyNotifier {
 public:
  void Progress(int percent) override {
    std::lock_guard lock(mutex);
    progress.push_back(percent);
  }
  void Result(bool written) override {
    std::lock_guard lock(mutex);
    results.push_back(written);
  }
  void CloseProgress() override {
    std::lock_guard lock(mutex);
    ++closes;
  }
  std::mutex mutex;
  std::vector<int> progress;
  std::vector<bool> results;
  int closes = 0;
};

class MutexLock final : public ApplyLock {
 public:
  void Lock() override { mutex.lock(); }
  void Unlock() override { mutex.unlock(); }
  std::mutex mutex;
};

// A profile, a macro store and the worker's other inputs.
struct ApplySetup {
  ApplySetup() : profile(std::make_unique<ProfileBuffers>()), factory(BuildFactoryKeyMap()) {
    profile->keyMap = factory;
    profile->settings = DefaultSettingsRecord();
  }

  // Stores a macro (a press and a release of the key) under the id.
  void StoreMacro(uint32_t id, uint8_t virtualKey = 0x41, bool pressOnly = false) {
    std::vector<EventItem> items{MakeEventItem(kItemPress, virtualKey),
                                 MakeEventItem(pressOnly ? kItemPress : kItemRelease, pressOnly ? 0x42 : virtualKey)};
    auto record = *BuildMacroRecord(items, u"M", id, u"2");
    store.Write(record);
    record[13] = pressOnly ? 1 : 0;
    store.Update(record);
  }
  void AssignMacro(int position, uint32_t id, uint32_t code = kNewMacroCode) {
    profile->keyMap[position] = code;
    SetAuxiliaryMacroId(profile->auxiliary[position], id);
  }

  ApplyJob Job(FrameChannel& channel, Sleeper& sleeper, ApplyNotifier& notifier) {
    ApplyJob job;
    job.profile = profile.get();
    job.factoryKeyMap = &factory;
    job.slots = &slots;
    job.keyButtons = keyButtons;
    job.gKeyButtons = kGKeyPositions;
    job.readMacro = [this](uint32_t id) { return store.Read(id); };
    job.channel = &channel;
    job.sleeper = &sleeper;
    job.lock = &lock;
    job.notifier = &notifier;
    job.deviceRemoved = &deviceRemoved;
    return job;
  }

  std::unique_ptr<ProfileBuffers> profile;
  KeyMap factory;
  MacroSlotTable slots{};
  std::array<int, kKeyButtonCount> keyButtons = KeyButtonPositions();
  MemoryRegistry registry;
  MacroStore store{registry};
  MutexLock lock;
  std::atomic<bool> deviceRemoved{false};
};
