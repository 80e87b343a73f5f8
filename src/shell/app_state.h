#pragma once

#include "model/profile_blocks.h"

// The process-wide data of the configuration program; lives for the whole run.
struct AppState {
  KeyMap factoryKeyMap{};
  KeyMap appliedKeyMap{};
  ProfileBuffers profile{};
  ProgramLinkTable programLinks{};
  int currentProfile = 0;
};

class ProfileStore;

// The data side of start-up: factory key map, profiles ensured and mirrored with their
// files, the current profile index read and that profile loaded.
void LoadStartupData(AppState& state, ProfileStore& store);
