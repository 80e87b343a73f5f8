#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "model/profile_blocks.h"
#include "session/key_assignment.h"

struct AppState;

// What a configuration backup brings: one profile's four blocks and the link table.
struct ImportedConfiguration {
  KeyMap keyMap{};
  AuxiliaryRecords auxiliary{};
  MacroUseTable macroUse{};
  SettingsRecord settings{};
  ProgramLinkTable programLinks{};
};

// A write of one profile into the keyboard that the caller must start now. The worker
// sends `buffers` and rewrites their macro keys in place; nothing else touches them, and
// the shared ownership keeps them alive as long as the worker holds them.
struct TransferOrder {
  uint32_t id = 0;
  int profile = 0;
  bool showProgress = true;
  std::shared_ptr<ProfileBuffers> buffers;
};

enum class TransferBooking {
  Stale,    // no transfer of that id is under way (answered already, or not ours)
  Stored,   // written: the profile it carried is stored and current
  Refused,  // not written: the screen is back on the stored profile
};

// The one owner of the order of profile changes. It keeps the profile on screen (in the
// application state), the stored copy of that profile (what a refused apply goes back
// to), what the keyboard holds, the transfer under way and the requests that wait for it.
//
// Only one transfer runs at a time, and while it runs (or while a modal window is open)
// nothing loads another profile onto the screen: profile clicks, program-link switches,
// restores and imports wait in order and run when the transfer has been answered and no
// modal window is open. A transfer's answer is booked to the profile it carried, with
// exactly what it sent. The macro use counts of the store follow from the five profiles'
// use tables (the one on screen with its unapplied edits).
//
// Every call runs on the user-interface thread.
class ProfileSequence {
 public:
  explicit ProfileSequence(AppState& state);
  ~ProfileSequence();
  ProfileSequence(const ProfileSequence&) = delete;
  ProfileSequence& operator=(const ProfileSequence&) = delete;

  // After the start-up load: the profile on screen is the stored current profile, and the
  // keyboard is taken to hold it.
  void Start(int storedProfile);

  int ScreenProfile() const;
  // The stored current profile index: the profile last written into the keyboard.
  int StoredProfile() const { return storedProfile_; }
  // What the keyboard holds: the profile last written (its program functions run from here).
  const ProfileBuffers& Keyboard() const { return *keyboard_; }
  bool Busy() const { return transfer_ != nullptr; }
  std::optional<uint32_t> RunningTransfer() const;
  std::size_t Waiting() const { return waiting_.size(); }

  // While a modal window is open, requests wait as they do for a transfer.
  void SetModalOpen(bool open) { modalOpen_ = open; }
  bool ModalOpen() const { return modalOpen_; }

  // Requests. Each either runs now (and may return the transfer to start) or waits.
  std::optional<TransferOrder> SelectProfile(int profile);
  // Loads a linked profile and writes it without a progress window.
  std::optional<TransferOrder> SwitchForLink(int profile);
  std::optional<TransferOrder> Apply();
  // Factory settings for the profile on screen, then written with progress.
  std::optional<TransferOrder> Restore();
  // Replaces the profile on screen (unapplied) and the stored links. False: it waits.
  bool Import(std::unique_ptr<ImportedConfiguration> configuration);

  // The answer of transfer `id`. A refusal puts the screen back on the stored profile.
  TransferBooking Finish(uint32_t id, bool written);
  // Runs waiting requests while nothing blocks them; stops at the first that starts a
  // transfer and returns it.
  std::optional<TransferOrder> Resume();

  // Edits of the profile on screen.
  AssignOutcome Assign(int position, uint32_t code, std::u16string_view text);
  // The link table was edited: links are stored as soon as they change.
  bool StoreLinks();
  // Deletes a macro from the store and frees its entries in every profile. False when the
  // store could not delete it; then nothing changed.
  bool DeleteMacro(uint32_t id);
  // Rewrites the stored use counts from the five profiles' use tables.
  void RecountMacroUses();

 private:
  enum class Kind { SelectProfile, LinkSwitch, Apply, Restore, Import };
  struct Request {
    Kind kind;
    int profile = 0;
    std::unique_ptr<ImportedConfiguration> configuration;
  };
  struct Transfer {
    uint32_t id = 0;
    int profile = 0;
    std::shared_ptr<ProfileBuffers> sent;
    KeyMap keyMapAtStart{};
  };

  bool Blocked() const { return transfer_ != nullptr || modalOpen_; }
  std::optional<TransferOrder> Submit(Request request);
  std::optional<TransferOrder> Run(Request& request);
  std::optional<TransferOrder> BeginTransfer(bool showProgress);
  void LoadOntoScreen(int profile);
  void ImportNow(const ImportedConfiguration& configuration);

  AppState& state_;
  int storedProfile_ = 0;
  // The stored copy of the profile on screen and the stored link table.
  std::unique_ptr<ProfileBuffers> stored_;
  ProgramLinkTable storedLinks_{};
  std::unique_ptr<ProfileBuffers> keyboard_;
  // The stored use table of each profile (the one on screen is counted from the screen).
  std::array<MacroUseTable, kProfileCount> storedTables_{};
  std::unique_ptr<Transfer> transfer_;
  std::deque<Request> waiting_;
  uint32_t nextTransfer_ = 1;
  bool modalOpen_ = false;
};
