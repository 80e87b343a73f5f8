#pragma once

#include <string>

#include "model/profile_blocks.h"

class ProfileStore;
class MacroStore;
class ProfileSequence;

// The process-wide data of the configuration program; lives for the whole run and is used
// on the user-interface thread only. The apply worker never touches it: it sends a copy
// that the profile sequence hands out and books when the transfer ends.
struct AppState {
  KeyMap factoryKeyMap{};
  // The profile on screen with its unapplied edits: what every page shows. Pages change
  // it only through the profile sequence, which keeps the order of every change.
  const ProfileBuffers& Screen() const { return screen_; }
  const ProgramLinkTable& Links() const { return links_; }
  // The profile shown and edited; the stored index changes only when an apply succeeds.
  int CurrentProfile() const { return currentProfile_; }
  // The program folder with a trailing backslash.
  std::u16string programFolder;
  // Set up by the application at start-up; null in tests that do not need them.
  ProfileStore* profileStore = nullptr;
  MacroStore* macroStore = nullptr;
  // Owned by the keyboard page while it exists; pages below it send their profile
  // changes (import, macro deletion) through it.
  ProfileSequence* sequence = nullptr;

 private:
  friend class ProfileSequence;
  friend void LoadStartupData(AppState& state, ProfileStore& store);
  friend struct AppStateTestAccess;  // tests set up a screen directly
  ProfileBuffers screen_{};
  ProgramLinkTable links_{};
  int currentProfile_ = 0;
};

// The one instance of the running program.
AppState& TheAppState();

// The data side of start-up: factory key map, profiles ensured and mirrored with their
// files, the current profile index read and that profile loaded.
void LoadStartupData(AppState& state, ProfileStore& store);
