#include "device/apply_worker.h"

#include "macros/macro_record.h"
#include "model/key_codes.h"

std::array<int, kKeyButtonCount> KeyButtonPositions() {
  std::array<int, kKeyButtonCount> positions{};
  for (int i = 0; i < kPictureKeyCount; ++i) positions[i] = kPictureKeys[i].position;
  return positions;
}

void ResolveMacroKey(const ApplyJob& job, int position) {
  KeyMap& keyMap = job.profile->keyMap;
  const uint32_t factoryCode = (*job.factoryKeyMap)[position];
  const uint32_t id = AuxiliaryMacroId(job.profile->auxiliary[position]);
  auto record = job.readMacro ? job.readMacro(id) : std::nullopt;
  // A damaged record counts as missing: nothing of it may be read or sent.
  if (!record || !MacroRecordView(*record).IsValid()) {
    keyMap[position] = factoryCode;
    return;
  }
  const MacroRecordView view(*record);
  MacroSlotTable& slots = *job.slots;
  int slot = -1;
  for (const MacroSlot& entry : slots) {
    if (entry.macroId == view.Id() && entry.slot < kMacroSlotCount) {
      slot = entry.slot;
      break;
    }
  }
  if (slot < 0) {
    for (int s = 0; s < kMacroSlotCount; ++s) {
      if (slots[s].macroId != 0) continue;
      if (view.PressOnly() == 1) *record = CutToFirstEvent(*record);
      if (job.channel->UploadMacro(s, *record) != 0) {
        slots[s] = {MacroRecordView(*record).Id(), static_cast<uint8_t>(s)};
        slot = s;
      }
      break;
    }
  }
  keyMap[position] = slot < 0 ? factoryCode : MacroSlotCode(slot);
}

bool RunApply(const ApplyJob& job) {
  ApplyNotifier& notify = *job.notifier;
  if (job.profile == nullptr || (job.deviceRemoved && job.deviceRemoved->load())) {
    notify.CloseProgress();
    return false;
  }
  Sleeper& sleeper = *job.sleeper;
  FrameChannel& channel = *job.channel;
  sleeper.Wait(20);
  notify.Progress(0);
  job.lock->Lock();
  channel.RestartWaits();

  job.slots->fill(MacroSlot{});
  KeyMap& keyMap = job.profile->keyMap;
  const int buttons = static_cast<int>(job.keyButtons.size());
  for (int i = 0; i < buttons; ++i) {
    notify.Progress(70 * i / kKeyButtonCount);
    const int position = job.keyButtons[i];
    if (ActionType(keyMap[position]) == kActionMacro) ResolveMacroKey(job, position);
  }
  for (int position : job.gKeyButtons) {
    if (IsMacroCode(keyMap[position])) ResolveMacroKey(job, position);
  }

  notify.Progress(70);
  channel.WaitAfterLastFrame(10);
  if (channel.IsOpen()) channel.SendKeyMap(keyMap);

  notify.Progress(80);
  // Values from a damaged file or an import are sent as the lighting page would show them.
  SettingsRecord settings = job.profile->settings;
  LimitLightingFields(settings);
  const auto red = static_cast<uint8_t>(settings.red);
  const auto green = static_cast<uint8_t>(settings.green);
  const auto blue = static_cast<uint8_t>(settings.blue);
  channel.WaitAfterLastFrame(20);
  if (channel.IsOpen()) channel.SendCommand(ColourCommand(true, red, green, blue));
  channel.WaitAfterLastFrame(20);
  if (channel.IsOpen()) channel.SendCommand(ColourCommand(false, red, green, blue));
  channel.WaitAfterLastFrame(20);

  const EffectParameters effect = EffectForLightingMode(settings.lightingMode);
  if (channel.IsOpen()) channel.SendCommand(EffectCommand(true, effect.f, effect.g, effect.h));
  channel.WaitAfterLastFrame(20);
  const bool written = channel.IsOpen() && channel.SendCommand(EffectCommand(false, effect.f, effect.g, effect.h));

  notify.Progress(90);
  if (written) {
    notify.Progress(100);
    sleeper.Wait(300);
  }
  notify.Result(written);
  notify.CloseProgress();
  job.lock->Unlock();
  return written;
}
