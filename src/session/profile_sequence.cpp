#include "session/profile_sequence.h"

#include <algorithm>

#include "macros/macro_page_rules.h"
#include "macros/macro_store.h"
#include "model/profile_store.h"
#include "session/app_state.h"
#include "session/use_counts.h"

ProfileSequence::ProfileSequence(AppState& state, TransferRunner& runner)
    : state_(state),
      runner_(runner),
      stored_(std::make_unique<ProfileBuffers>()),
      keyboard_(std::make_unique<ProfileBuffers>()) {}

ProfileSequence::~ProfileSequence() = default;

void ProfileSequence::Start(int storedProfile) {
  storedProfile_ = std::clamp(storedProfile, 0, kProfileCount - 1);
  state_.currentProfile_ = storedProfile_;
  *stored_ = state_.screen_;
  *keyboard_ = state_.screen_;
  storedLinks_ = state_.links_;
  auto scratch = std::make_unique<ProfileBuffers>();
  for (int p = 0; p < kProfileCount; ++p) {
    if (p == storedProfile_) {
      storedTables_[p] = state_.screen_.macroUse;
    } else if (state_.profileStore != nullptr) {
      state_.profileStore->LoadProfile(p, *scratch);
      storedTables_[p] = scratch->macroUse;
    }
  }
  RecountMacroUses();
  // The last run ended during a transfer: the keyboard holds an unknown mix, and nothing
  // runs from it until the stored profile is in again.
  keyboardKnown_ = state_.profileStore == nullptr || !state_.profileStore->ReadKeyboardUnknown();
}

std::optional<TransferOrder> ProfileSequence::RestoreKeyboard() {
  if (keyboardKnown_) return std::nullopt;
  return Submit(Request{Kind::RestoreKeyboard, storedProfile_, nullptr});
}

int ProfileSequence::ScreenProfile() const { return state_.currentProfile_; }

std::optional<uint32_t> ProfileSequence::RunningTransfer() const {
  if (!transfer_) return std::nullopt;
  return transfer_->id;
}

std::optional<TransferOrder> ProfileSequence::SelectProfile(int profile) {
  if (profile < 0 || profile >= kProfileCount) return std::nullopt;
  return Submit(Request{Kind::SelectProfile, profile, nullptr});
}

std::optional<TransferOrder> ProfileSequence::SwitchForLink(int profile) {
  if (profile < 0 || profile >= kProfileCount) return std::nullopt;
  // Only the latest program in front counts: an older waiting switch gives way.
  std::erase_if(waiting_, [](const Request& r) { return r.kind == Kind::LinkSwitch; });
  return Submit(Request{Kind::LinkSwitch, profile, nullptr});
}

std::optional<TransferOrder> ProfileSequence::ForegroundChanged(std::u16string_view program, int linkedProfile) {
  if (foregroundSeen_ && program == lastForeground_) return std::nullopt;
  foregroundSeen_ = true;
  lastForeground_ = std::u16string(program);
  if (linkedProfile < 0) return std::nullopt;
  return SwitchForLink(linkedProfile);
}

std::optional<TransferOrder> ProfileSequence::Apply() { return Submit(Request{Kind::Apply, 0, nullptr}); }

std::optional<TransferOrder> ProfileSequence::Restore() { return Submit(Request{Kind::Restore, 0, nullptr}); }

std::optional<TransferOrder> ProfileSequence::Import(std::unique_ptr<ImportedConfiguration> configuration) {
  if (!configuration) return std::nullopt;
  return Submit(Request{Kind::Import, 0, std::move(configuration)});
}

std::optional<TransferOrder> ProfileSequence::Submit(Request request) {
  if (Blocked() || !waiting_.empty()) {
    waiting_.push_back(std::move(request));
    return Resume();
  }
  return Launch(Run(request));
}

std::optional<TransferOrder> ProfileSequence::Resume() {
  while (!Blocked() && !waiting_.empty()) {
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    if (auto order = Run(request)) return Launch(std::move(order));
  }
  return std::nullopt;
}

std::optional<TransferOrder> ProfileSequence::Launch(std::optional<TransferOrder> order) {
  if (!order) return order;
  // Written ahead: a transfer that never answers (the program ended or was ended during
  // it) leaves the keyboard's content unknown to the next start.
  if (state_.profileStore != nullptr) state_.profileStore->WriteKeyboardUnknown(true);
  if (!runner_.Start(*order)) {
    ++unstarted_;
    Finish(order->id, false);
    return std::nullopt;
  }
  return order;
}

void ProfileSequence::AbandonTransfer(uint32_t id) {
  if (!transfer_ || transfer_->id != id) return;
  transfer_.reset();
  keyboardKnown_ = false;
  if (state_.profileStore != nullptr) state_.profileStore->WriteKeyboardUnknown(true);
}

std::optional<TransferOrder> ProfileSequence::Run(Request& request) {
  switch (request.kind) {
    case Kind::SelectProfile:
      if (request.profile != state_.currentProfile_) LoadOntoScreen(request.profile);
      return std::nullopt;
    case Kind::LinkSwitch:
      // The link's profile may have been written meanwhile.
      if (request.profile == storedProfile_ && keyboardKnown_) return std::nullopt;
      // The profile on screen: its unapplied edits stay there, the keyboard gets the
      // stored copy, as if the screen had not been touched.
      if (request.profile == state_.currentProfile_) return BeginTransfer(false, true);
      LoadOntoScreen(request.profile);
      return BeginTransfer(false);
    case Kind::Apply:
      return BeginTransfer(true);
    case Kind::Restore: {
      ResetProfile(state_.screen_, state_.factoryKeyMap);
      ProgramLink& link = state_.links_[static_cast<std::size_t>(state_.currentProfile_)];
      // The link is cleared on screen; it is stored with the profile when the write succeeds.
      link.linkOn = 0;
      link.program.fill(0);
      RecountMacroUses();
      return BeginTransfer(true);
    }
    case Kind::Import:
      ImportNow(*request.configuration);
      return std::nullopt;
    case Kind::RestoreKeyboard:
      if (keyboardKnown_) return std::nullopt;
      return BeginStoredTransfer(storedProfile_);
  }
  return std::nullopt;
}

void ProfileSequence::LoadOntoScreen(int profile) {
  if (state_.profileStore != nullptr) state_.profileStore->LoadProfile(profile, state_.screen_);
  state_.currentProfile_ = profile;
  *stored_ = state_.screen_;
  storedTables_[profile] = state_.screen_.macroUse;
  // The edits of the profile left behind are dropped with it.
  RecountMacroUses();
}

void ProfileSequence::ImportNow(const ImportedConfiguration& configuration) {
  ProfileBuffers& screen = state_.screen_;
  screen.keyMap = configuration.keyMap;
  screen.auxiliary = configuration.auxiliary;
  screen.macroUse = configuration.macroUse;
  screen.settings = configuration.settings;
  // A backup may name macros this system does not have.
  if (state_.macroStore != nullptr) DropMissingMacros(screen.macroUse, *state_.macroStore);
  state_.links_ = configuration.programLinks;
  StoreLinks();
  RecountMacroUses();
}

std::optional<TransferOrder> ProfileSequence::BeginTransfer(bool showProgress, bool storedCopy) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = nextTransfer_++;
  if (nextTransfer_ == 0) nextTransfer_ = 1;
  transfer->profile = state_.currentProfile_;
  transfer->storedCopy = storedCopy;
  transfer->sent = std::make_shared<ProfileBuffers>(storedCopy ? *stored_ : state_.screen_);
  transfer->keyMapAtStart = state_.screen_.keyMap;
  TransferOrder order{transfer->id, transfer->profile, showProgress, transfer->sent};
  transfer_ = std::move(transfer);
  return order;
}

std::optional<TransferOrder> ProfileSequence::BeginStoredTransfer(int profile) {
  if (profile == state_.currentProfile_) return BeginTransfer(false, true);
  auto order = BeginTransfer(false, true);
  transfer_->profile = profile;
  order->profile = profile;
  if (state_.profileStore != nullptr) state_.profileStore->LoadProfile(profile, *transfer_->sent);
  return order;
}

TransferBooking ProfileSequence::Finish(uint32_t id, bool written) {
  if (!transfer_ || transfer_->id != id) return TransferBooking::Stale;
  const std::unique_ptr<Transfer> transfer = std::move(transfer_);
  const int profile = transfer->profile;
  ProfileBuffers& sent = *transfer->sent;
  ProfileStore* store = state_.profileStore;
  // Nothing loads another profile while a transfer runs, so the screen still shows its profile.
  const bool onScreen = profile == state_.currentProfile_;

  if (!written) {
    // A stored copy carried none of the screen's edits: the screen stays as it is.
    if (onScreen && !transfer->storedCopy) {
      state_.screen_ = *stored_;
      state_.links_[static_cast<std::size_t>(profile)] = storedLinks_[static_cast<std::size_t>(profile)];
    }
    RecountMacroUses();
    if (store != nullptr) store->WriteProfileFiles(-1);
    return TransferBooking::Refused;
  }

  // A macro deleted while the transfer ran leaves no entry behind.
  if (state_.macroStore != nullptr) DropMissingMacros(sent.macroUse, *state_.macroStore);
  storedProfile_ = profile;
  storedTables_[static_cast<std::size_t>(profile)] = sent.macroUse;
  *keyboard_ = sent;
  keyboardKnown_ = true;
  if (store != nullptr) store->WriteKeyboardUnknown(false);
  if (onScreen && transfer->storedCopy) {
    *stored_ = sent;
  } else if (onScreen) {
    *stored_ = sent;
    // Keys the user has not touched since the transfer began take the codes the worker
    // gave them (macro keys point at their slots); later edits stay unapplied.
    for (int p = 0; p < kKeyPositionCount; ++p) {
      const auto i = static_cast<std::size_t>(p);
      if (state_.screen_.keyMap[i] == transfer->keyMapAtStart[i]) state_.screen_.keyMap[i] = sent.keyMap[i];
    }
    storedLinks_[static_cast<std::size_t>(profile)] = state_.links_[static_cast<std::size_t>(profile)];
  }
  if (store != nullptr) {
    store->WriteCurrentProfile(profile);
    store->SaveProfile(profile, sent);
    store->WriteProfileFiles(profile);
    store->WriteProgramLinks(storedLinks_);
  }
  RecountMacroUses();
  return TransferBooking::Stored;
}

AssignOutcome ProfileSequence::Assign(int position, uint32_t code, std::u16string_view text) {
  if (state_.macroStore == nullptr) return AssignOutcome::MacroMissing;
  const AssignOutcome outcome = AssignKeyFunction(state_.screen_, position, code, text, *state_.macroStore);
  if (outcome == AssignOutcome::Assigned) RecountMacroUses();
  return outcome;
}

void ProfileSequence::SetSettings(const SettingsRecord& settings) { state_.screen_.settings = settings; }

void ProfileSequence::SetProfileText(std::u16string_view text) {
  WriteTextField(state_.screen_.settings.profileText, text);
}

bool ProfileSequence::SetLink(bool on, std::u16string_view program) {
  ProgramLink& link = state_.links_[static_cast<std::size_t>(state_.currentProfile_)];
  link.linkOn = on ? 1 : 0;
  WriteTextField(link.program, program);
  return StoreLinks();
}

bool ProfileSequence::StoreLinks() {
  storedLinks_ = state_.links_;
  return state_.profileStore == nullptr || state_.profileStore->WriteProgramLinks(storedLinks_);
}

bool ProfileSequence::DeleteMacro(uint32_t id) {
  MacroStore* macros = state_.macroStore;
  if (macros == nullptr || id == 0) return false;
  if (!macros->Delete(id)) return false;
  FreeMacroUses(state_.screen_.macroUse, id);
  FreeMacroUses(stored_->macroUse, id);
  if (ProfileStore* store = state_.profileStore) {
    auto scratch = std::make_unique<ProfileBuffers>();
    for (int p = 0; p < kProfileCount; ++p) {
      const MacroUseTable before = storedTables_[p];
      FreeMacroUses(storedTables_[p], id);
      if (std::equal(before.begin(), before.end(), storedTables_[p].begin(),
                     [](const MacroUseEntry& a, const MacroUseEntry& b) { return a.macroId == b.macroId; })) {
        continue;
      }
      store->LoadProfile(p, *scratch);
      FreeMacroUses(scratch->macroUse, id);
      store->SaveProfile(p, *scratch);
      store->WriteProfileFiles(p);
    }
  } else {
    for (MacroUseTable& table : storedTables_) FreeMacroUses(table, id);
  }
  RecountMacroUses();
  return true;
}

void ProfileSequence::RecountMacroUses() {
  if (state_.macroStore == nullptr) return;
  std::array<const MacroUseTable*, kProfileCount> tables{};
  for (int p = 0; p < kProfileCount; ++p) {
    tables[static_cast<std::size_t>(p)] =
        p == state_.currentProfile_ ? &state_.screen_.macroUse : &storedTables_[static_cast<std::size_t>(p)];
  }
  StoreMacroUseCounts(*state_.macroStore, tables);
}
