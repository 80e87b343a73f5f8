#pragma once

#include "session/app_state.h"

// Tests set up the screen directly; the program changes it only through the profile sequence.
struct AppStateTestAccess {
  static ProfileBuffers& Screen(AppState& state) { return state.screen_; }
  static ProgramLinkTable& Links(AppState& state) { return state.links_; }
  static int& CurrentProfile(AppState& state) { return state.currentProfile_; }
  static const ProfileBuffers& Screen(const AppState& state) { return state.Screen(); }
  static const ProgramLinkTable& Links(const AppState& state) { return state.Links(); }
};
