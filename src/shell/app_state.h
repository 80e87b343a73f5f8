#pragma once

#include <string>

#include "model/profile_blocks.h"

class ProfileStore;
class MacroStore;

// The process-wide data of the configuration program; lives for the whole run and is used
// on the user-interface thread (the apply worker reads and rewrites `profile` only while it
// holds the keyboard page's lock).
struct AppState {
  KeyMap factoryKeyMap{};
  KeyMap appliedKeyMap{};
  ProfileBuffers profile{};
  ProgramLinkTable programLinks{};
  // The profile shown and edited; the stored index changes only when an apply succeeds.
  int currentProfile = 0;
  // The program folder with a trailing backslash.
  std::u16string programFolder;
  // Set up by the application at start-up; null in tests that do not need them.
  ProfileStore* profileStore = nullptr;
  MacroStore* macroStore = nullptr;
};

// The one instance of the running program.
AppState& TheAppState();

// The data side of start-up: factory key map, profiles ensured and mirrored with their
// files, the current profile index read and that profile loaded.
void LoadStartupData(AppState& state, ProfileStore& store);
