#pragma once

#include <filesystem>
#include <string>

#include "model/profile_blocks.h"
#include "model/registry.h"

inline constexpr std::u16string_view kProfileKeyPrefix = u"Software\\TAVIX\\Z38\\Profile\\";
inline constexpr std::u16string_view kSettingsKey = u"Software\\TAVIX\\Z61";

// The five profiles in the registry (the store of record) and their mirror files
// "profile\1.cfg" to "profile\5.cfg" in the program folder.
class ProfileStore {
 public:
  ProfileStore(Registry& registry, std::filesystem::path programFolder, const KeyMap& factoryKeyMap);

  // Creates missing profile keys (factory key map) and the settings key.
  void EnsureProfiles();
  // Copies every profile file into the registry; writes the files that are missing.
  void SyncProfileFiles();
  // Fills the buffers from profile n; missing or damaged values are repaired and written back.
  void LoadProfile(int profile, ProfileBuffers& buffers);
  // Writes the buffers to profile n (a missing key is created with cleared texts).
  bool SaveProfile(int profile, ProfileBuffers& buffers);
  // Copies profile n, or all five for -1, from the registry to its file.
  void WriteProfileFiles(int profile);

  bool ReadProgramLinks(ProgramLinkTable& links);
  bool WriteProgramLinks(const ProgramLinkTable& links);
  // Fails also for a stored index outside 0 to 4.
  bool ReadCurrentProfile(int& profile);
  bool WriteCurrentProfile(int profile);
  // Set when the program ended while a transfer still ran: what the keyboard holds is then
  // unknown until the next successful write.
  bool ReadKeyboardUnknown();
  bool WriteKeyboardUnknown(bool unknown);

  static std::u16string ProfileKey(int profile);
  std::filesystem::path ProfileFolder() const;
  std::filesystem::path ProfileFile(int profile) const;

 private:
  struct ProfileImage;  // the four blocks as stored
  ProfileImage ReadProfileUnchecked(int profile);
  void WriteProfileImage(int profile, const ProfileImage& image);

  Registry& registry_;
  std::filesystem::path programFolder_;
  const KeyMap& factoryKeyMap_;
};
