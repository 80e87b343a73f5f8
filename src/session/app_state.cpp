#include "session/app_state.h"

#include "model/profile_store.h"

AppState& TheAppState() {
  static AppState state;
  return state;
}

void LoadStartupData(AppState& state, ProfileStore& store) {
  store.EnsureProfiles();
  store.SyncProfileFiles();
  store.ReadCurrentProfile(state.currentProfile);
  store.LoadProfile(state.currentProfile, state.profile);
}
