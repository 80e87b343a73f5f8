#include "model/profile_store.h"

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "model/file_io.h"

namespace {

constexpr std::u16string_view kMatrix = u"Matrix";
constexpr std::u16string_view kAuxInfo = u"AuxInfo";
constexpr std::u16string_view kMacroUseCount = u"MacroUseCount";
constexpr std::u16string_view kConfigInfo = u"ConfigInfo";
constexpr std::u16string_view kProgramLinks = u"ProCfg";
constexpr std::u16string_view kCurrentProfile = u"nCurFile";
constexpr std::u16string_view kKeyboardUnknown = u"KeyboardUnknown";

template <typename Block>
std::span<const uint8_t> Bytes(const Block& block) {
  return {reinterpret_cast<const uint8_t*>(&block), sizeof(Block)};
}

template <typename Block>
std::span<uint8_t> Bytes(Block& block) {
  return {reinterpret_cast<uint8_t*>(&block), sizeof(Block)};
}

// A value read as a block of exactly its size and type, or nothing.
template <typename Block>
bool ReadExact(Registry& registry, std::u16string_view key, std::u16string_view name, Block& block) {
  const auto value = registry.ReadValue(key, name);
  if (!value || value->type != RegistryType::Binary || value->data.size() != sizeof(Block)) return false;
  std::memcpy(&block, value->data.data(), sizeof(Block));
  return true;
}

// A value read into a block without checking its type; a shorter value leaves zeros,
// a value that does not fit the block cannot be read and gives a zero block.
// False when there is no such value.
template <typename Block>
bool ReadUnchecked(Registry& registry, std::u16string_view key, std::u16string_view name, Block& block) {
  std::memset(&block, 0, sizeof(Block));
  const auto value = registry.ReadValue(key, name);
  if (value && value->data.size() <= sizeof(Block)) std::memcpy(&block, value->data.data(), value->data.size());
  return value.has_value();
}

}  // namespace

struct ProfileStore::ProfileImage {
  KeyMap keyMap;
  AuxiliaryRecords auxiliary;
  MacroUseTable macroUse;
  SettingsRecord settings;

  std::vector<uint8_t> ToFile() const {
    std::vector<uint8_t> file(kProfileFileSize);
    std::memcpy(file.data() + kProfileFileKeyMapOffset, &keyMap, sizeof keyMap);
    std::memcpy(file.data() + kProfileFileAuxiliaryOffset, &auxiliary, sizeof auxiliary);
    std::memcpy(file.data() + kProfileFileMacroUseOffset, &macroUse, sizeof macroUse);
    std::memcpy(file.data() + kProfileFileSettingsOffset, &settings, sizeof settings);
    return file;
  }

  // A short file gives zeros for the bytes it lacks.
  void FromFile(std::vector<uint8_t> file) {
    file.resize(kProfileFileSize, 0);
    std::memcpy(&keyMap, file.data() + kProfileFileKeyMapOffset, sizeof keyMap);
    std::memcpy(&auxiliary, file.data() + kProfileFileAuxiliaryOffset, sizeof auxiliary);
    std::memcpy(&macroUse, file.data() + kProfileFileMacroUseOffset, sizeof macroUse);
    std::memcpy(&settings, file.data() + kProfileFileSettingsOffset, sizeof settings);
  }
};

ProfileStore::ProfileStore(Registry& registry, std::filesystem::path programFolder, const KeyMap& factoryKeyMap)
    : registry_(registry), programFolder_(std::move(programFolder)), factoryKeyMap_(factoryKeyMap) {}

std::u16string ProfileStore::ProfileKey(int profile) {
  return std::u16string(kProfileKeyPrefix) + static_cast<char16_t>(u'0' + profile);
}

std::filesystem::path ProfileStore::ProfileFolder() const { return programFolder_ / "profile"; }

std::filesystem::path ProfileStore::ProfileFile(int profile) const {
  return ProfileFolder() / (std::to_string(profile + 1) + ".cfg");
}

void ProfileStore::EnsureProfiles() {
  static const AuxiliaryRecords zeroAuxiliary{};
  const MacroUseTable zeroMacroUse{};
  const SettingsRecord settings = DefaultSettingsRecord();
  for (int profile = 0; profile < kProfileCount; ++profile) {
    const auto key = ProfileKey(profile);
    if (registry_.OpenKey(key) || !registry_.CreateKey(key)) continue;
    registry_.WriteBinary(key, kMatrix, Bytes(factoryKeyMap_));
    registry_.WriteBinary(key, kAuxInfo, Bytes(zeroAuxiliary));
    registry_.WriteBinary(key, kConfigInfo, Bytes(settings));
    registry_.WriteBinary(key, kMacroUseCount, Bytes(zeroMacroUse));
  }
  if (!registry_.OpenKey(kSettingsKey) && registry_.CreateKey(kSettingsKey)) {
    const int32_t current = 0;
    static const ProgramLinkTable zeroLinks{};
    registry_.WriteBinary(kSettingsKey, kCurrentProfile, Bytes(current));
    registry_.WriteBinary(kSettingsKey, kProgramLinks, Bytes(zeroLinks));
  }
}

ProfileStore::ProfileImage ProfileStore::ReadProfileUnchecked(int profile) {
  ProfileImage image;
  const auto key = ProfileKey(profile);
  if (!registry_.OpenKey(key)) {
    image.keyMap = factoryKeyMap_;
    std::memset(&image.auxiliary, 0, sizeof image.auxiliary);
    image.macroUse = {};
    image.settings = DefaultSettingsRecord();
    return image;
  }
  ReadUnchecked(registry_, key, kMatrix, image.keyMap);
  ReadUnchecked(registry_, key, kAuxInfo, image.auxiliary);
  ReadUnchecked(registry_, key, kMacroUseCount, image.macroUse);
  // A missing or damaged settings record is mirrored as a new one, with the default
  // backlight: a zero record would be a black light with fixed value 0.
  if (!ReadExact(registry_, key, kConfigInfo, image.settings)) image.settings = DefaultSettingsRecord();
  return image;
}

void ProfileStore::WriteProfileImage(int profile, const ProfileImage& image) {
  const auto key = ProfileKey(profile);
  registry_.WriteBinary(key, kMatrix, Bytes(image.keyMap));
  registry_.WriteBinary(key, kAuxInfo, Bytes(image.auxiliary));
  registry_.WriteBinary(key, kMacroUseCount, Bytes(image.macroUse));
  registry_.WriteBinary(key, kConfigInfo, Bytes(image.settings));
}

void ProfileStore::SyncProfileFiles() {
  CreateFolder(ProfileFolder());
  auto image = std::make_unique<ProfileImage>();
  for (int profile = 0; profile < kProfileCount; ++profile) {
    auto file = ReadFileBytes(ProfileFile(profile), kProfileFileSize);
    switch (file.status) {
      case FileReadStatus::Ok:
        image->FromFile(std::move(file.data));
        if (registry_.OpenKey(ProfileKey(profile))) WriteProfileImage(profile, *image);
        break;
      case FileReadStatus::NotFound:
        *image = ReadProfileUnchecked(profile);
        WriteFileAtomically(ProfileFile(profile), image->ToFile());
        break;
      case FileReadStatus::Failed:
        break;
    }
  }
}

void ProfileStore::LoadProfile(int profile, ProfileBuffers& buffers) {
  const auto key = ProfileKey(profile);
  if (!registry_.OpenKey(key)) {
    registry_.CreateKey(key);
    buffers.keyMap = factoryKeyMap_;
    registry_.WriteBinary(key, kMatrix, Bytes(buffers.keyMap));
    std::memset(&buffers.auxiliary, 0, sizeof buffers.auxiliary);
    registry_.WriteBinary(key, kAuxInfo, Bytes(buffers.auxiliary));
    buffers.macroUse = {};
    registry_.WriteBinary(key, kMacroUseCount, Bytes(buffers.macroUse));
    // The colour and mode stay as they are in memory.
    buffers.settings.fixedValue = kSettingsFixedValue;
    buffers.settings.profileText.fill(0);
    registry_.WriteBinary(key, kConfigInfo, Bytes(buffers.settings));
    return;
  }
  if (!ReadExact(registry_, key, kMatrix, buffers.keyMap)) {
    buffers.keyMap = factoryKeyMap_;
    registry_.WriteBinary(key, kMatrix, Bytes(buffers.keyMap));
  }
  if (!ReadExact(registry_, key, kAuxInfo, buffers.auxiliary)) {
    std::memset(&buffers.auxiliary, 0, sizeof buffers.auxiliary);
    registry_.WriteBinary(key, kAuxInfo, Bytes(buffers.auxiliary));
  }
  if (!ReadExact(registry_, key, kMacroUseCount, buffers.macroUse)) {
    buffers.macroUse = {};
    registry_.WriteBinary(key, kMacroUseCount, Bytes(buffers.macroUse));
  }
  if (!ReadExact(registry_, key, kConfigInfo, buffers.settings)) {
    buffers.settings = DefaultSettingsRecord();
    registry_.WriteBinary(key, kConfigInfo, Bytes(buffers.settings));
  }
}

bool ProfileStore::SaveProfile(int profile, ProfileBuffers& buffers) {
  const auto key = ProfileKey(profile);
  if (registry_.OpenKey(key)) {
    bool written = registry_.WriteBinary(key, kMatrix, Bytes(buffers.keyMap));
    written = registry_.WriteBinary(key, kAuxInfo, Bytes(buffers.auxiliary)) && written;
    written = registry_.WriteBinary(key, kMacroUseCount, Bytes(buffers.macroUse)) && written;
    return registry_.WriteBinary(key, kConfigInfo, Bytes(buffers.settings)) && written;
  }
  if (!registry_.CreateKey(key)) return false;
  bool written = registry_.WriteBinary(key, kMatrix, Bytes(buffers.keyMap));
  std::memset(&buffers.auxiliary, 0, sizeof buffers.auxiliary);
  written = registry_.WriteBinary(key, kAuxInfo, Bytes(buffers.auxiliary)) && written;
  buffers.macroUse = {};
  written = registry_.WriteBinary(key, kMacroUseCount, Bytes(buffers.macroUse)) && written;
  buffers.settings.fixedValue = kSettingsFixedValue;
  buffers.settings.profileText.fill(0);
  return registry_.WriteBinary(key, kConfigInfo, Bytes(buffers.settings)) && written;
}

void ProfileStore::WriteProfileFiles(int profile) {
  CreateFolder(ProfileFolder());
  const int first = profile < 0 ? 0 : profile;
  const int last = profile < 0 ? kProfileCount - 1 : profile;
  if (first >= kProfileCount) return;
  for (int n = first; n <= last; ++n) {
    const auto image = std::make_unique<ProfileImage>(ReadProfileUnchecked(n));
    WriteFileAtomically(ProfileFile(n), image->ToFile());
  }
}

bool ProfileStore::ReadProgramLinks(ProgramLinkTable& links) {
  return ReadExact(registry_, kSettingsKey, kProgramLinks, links);
}

bool ProfileStore::WriteProgramLinks(const ProgramLinkTable& links) {
  if (!registry_.OpenKey(kSettingsKey) && !registry_.CreateKey(kSettingsKey)) return false;
  return registry_.WriteBinary(kSettingsKey, kProgramLinks, Bytes(links));
}

bool ProfileStore::ReadCurrentProfile(int& profile) {
  int32_t stored = 0;
  if (!ReadExact(registry_, kSettingsKey, kCurrentProfile, stored)) return false;
  if (stored < 0 || stored >= kProfileCount) return false;  // every caller indexes with it
  profile = stored;
  return true;
}

bool ProfileStore::WriteCurrentProfile(int profile) {
  if (!registry_.OpenKey(kSettingsKey) && !registry_.CreateKey(kSettingsKey)) return false;
  const int32_t stored = profile;
  return registry_.WriteBinary(kSettingsKey, kCurrentProfile, Bytes(stored));
}

bool ProfileStore::ReadKeyboardUnknown() {
  int32_t unknown = 0;
  return ReadExact(registry_, kSettingsKey, kKeyboardUnknown, unknown) && unknown != 0;
}

bool ProfileStore::WriteKeyboardUnknown(bool unknown) {
  if (!unknown) {
    return !registry_.ReadValue(kSettingsKey, kKeyboardUnknown) || registry_.DeleteValue(kSettingsKey, kKeyboardUnknown);
  }
  if (!registry_.OpenKey(kSettingsKey) && !registry_.CreateKey(kSettingsKey)) return false;
  const int32_t stored = 1;
  return registry_.WriteBinary(kSettingsKey, kKeyboardUnknown, Bytes(stored));
}
