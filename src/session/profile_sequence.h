#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/profile_blocks.h"
#include "session/key_assignment.h"
#include "session/transfer_runner.h"

struct AppState;

// What a configuration backup brings: one profile's four blocks and the link table.
struct ImportedConfiguration {
  KeyMap keyMap{};
  AuxiliaryRecords auxiliary{};
  MacroUseTable macroUse{};
  SettingsRecord settings{};
  ProgramLinkTable programLinks{};
};

// A write of one profile into the keyboard, as the sequence hands it to its runner. The
// worker sends `buffers` and rewrites their macro keys in place; nothing else touches
// them, and the shared ownership keeps them alive as long as the worker holds them.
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
// The sequence starts every transfer it decides on through its runner; the requests
// report what they started. A transfer the runner cannot start is booked as refused.
//
// Every call runs on the user-interface thread.
class ProfileSequence {
 public:
  ProfileSequence(AppState& state, TransferRunner& runner);
  ~ProfileSequence();
  ProfileSequence(const ProfileSequence&) = delete;
  ProfileSequence& operator=(const ProfileSequence&) = delete;

  // After the start-up load: the profile on screen is the stored current profile. The
  // keyboard is taken to hold it, unless a transfer of the last run never finished (the
  // program ended, or was ended, during it): then its content is unknown until
  // RestoreKeyboard has written the stored profile again.
  void Start(int storedProfile);
  // Writes the stored current profile into a keyboard whose content is unknown (once the
  // channel is open); nothing when it is known.
  std::optional<TransferOrder> RestoreKeyboard();

  int ScreenProfile() const;
  // The stored current profile index: the profile last written into the keyboard.
  int StoredProfile() const { return storedProfile_; }
  // What the keyboard holds: the profile last written (its program functions run from here).
  const ProfileBuffers& Keyboard() const { return *keyboard_; }
  // False while the keyboard's content is unknown: nothing may run from it then.
  bool KeyboardKnown() const { return keyboardKnown_; }
  bool Busy() const { return transfer_ != nullptr; }
  std::optional<uint32_t> RunningTransfer() const;
  std::size_t Waiting() const { return waiting_.size(); }

  // While a modal window is open, requests wait as they do for a transfer. The main
  // window's disabled state says so for the windows the system runs; a box the program
  // shows of its own (a refused apply's) counts from BeginModal until its EndModal, even
  // when a window that closes under it enables the main window again.
  void SetModalOpen(bool open) { modalOpen_ = open; }
  void BeginModal() { ++modalDepth_; }
  void EndModal() {
    if (modalDepth_ > 0) --modalDepth_;
  }
  bool ModalOpen() const { return modalOpen_ || modalDepth_ > 0; }

  // Requests. Each either runs now or waits; what it started is returned.
  std::optional<TransferOrder> SelectProfile(int profile);
  // A linked profile's program came to the front. Another profile is loaded and written
  // without a progress window (a profile click and an apply); the profile on screen keeps
  // its unapplied edits while the keyboard gets its stored copy.
  std::optional<TransferOrder> SwitchForLink(int profile);
  // The program in front changed: `program` is its name, `linkedProfile` the profile linked
  // to it or -1. A switch is tried once per change of program, so a refused one is not
  // repeated while the program stays in front, and a user's own profile choice stands.
  std::optional<TransferOrder> ForegroundChanged(std::u16string_view program, int linkedProfile);
  std::optional<TransferOrder> Apply();
  // Factory settings for the profile on screen, then written with progress.
  std::optional<TransferOrder> Restore();
  // Replaces the profile on screen (unapplied) and the stored links, now or once nothing
  // blocks it; what waited behind it then runs too.
  std::optional<TransferOrder> Import(std::unique_ptr<ImportedConfiguration> configuration);

  // The answer of transfer `id`. A refusal puts the screen back on the stored profile.
  TransferBooking Finish(uint32_t id, bool written);
  // Runs waiting requests while nothing blocks them; stops at the first that starts a
  // transfer and returns it.
  std::optional<TransferOrder> Resume();
  // Transfers the runner could not start since the last call (each booked as refused):
  // the user is told once for each.
  int TakeUnstarted() { return std::exchange(unstarted_, 0); }
  // The program ends while transfer `id` still runs: what the keyboard holds is unknown.
  void AbandonTransfer(uint32_t id);

  // Edits of the profile on screen.
  AssignOutcome Assign(int position, uint32_t code, std::u16string_view text);
  void SetSettings(const SettingsRecord& settings);
  void SetProfileText(std::u16string_view text);
  // The link of the profile on screen; links are stored as soon as they change.
  bool SetLink(bool on, std::u16string_view program);
  // Deletes a macro from the store and frees its entries in every profile. False when the
  // store could not delete it; then nothing changed.
  bool DeleteMacro(uint32_t id);
  // Rewrites the stored use counts from the five profiles' use tables.
  void RecountMacroUses();

 private:
  enum class Kind { SelectProfile, LinkSwitch, Apply, Restore, Import, RestoreKeyboard };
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
    // The stored copy of the profile on screen, sent without taking the screen's edits.
    bool storedCopy = false;
  };

  bool Blocked() const { return transfer_ != nullptr || ModalOpen(); }
  std::optional<TransferOrder> Submit(Request request);
  std::optional<TransferOrder> Run(Request& request);
  std::optional<TransferOrder> BeginTransfer(bool showProgress, bool storedCopy = false);
  // A transfer of the stored copy of `profile`, whichever profile is on screen.
  std::optional<TransferOrder> BeginStoredTransfer(int profile);
  // Hands a transfer to the runner; one it cannot start is booked as refused.
  std::optional<TransferOrder> Launch(std::optional<TransferOrder> order);
  void LoadOntoScreen(int profile);
  bool StoreLinks();
  void ImportNow(const ImportedConfiguration& configuration);

  AppState& state_;
  TransferRunner& runner_;
  int storedProfile_ = 0;
  bool keyboardKnown_ = true;
  int modalDepth_ = 0;
  int unstarted_ = 0;
  std::u16string lastForeground_;
  bool foregroundSeen_ = false;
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
