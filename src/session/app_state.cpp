#include "session/app_state.h"

#include "model/profile_store.h"

AppState& TheAppState() {
  static AppState state;
  return state;
}

void LoadStartupData(AppState& state, ProfileStore& store) {
  store.EnsureProfiles();
  store.SyncProfileFiles();
  store.ReadCurrentProfile(state.currentProfile_);
  store.LoadProfile(state.currentProfile_, state.screen_);
  store.ReadProgramLinks(state.links_);
}
