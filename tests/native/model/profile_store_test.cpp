#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <memory>

#include "model/file_io.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "model/profile_store.h"

// The same cases run natively against the in-memory registry and, under Wine, against
// the real registry (HKEY_LOCAL_MACHINE) and real files.
#ifdef TAVIX_REAL_REGISTRY
#include "model/win32_registry.h"
using TestRegistry = Win32Registry;
void ClearStoredData() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\TAVIX"); }
#else
using TestRegistry = MemoryRegistry;
void ClearStoredData() {}
#endif

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) { return ReadFileBytes(path, 1 << 20).data; }

class ProfileStoreTest : public ::testing::Test {
 protected:
  static fs::path TestFolder() {
    return fs::temp_directory_path() /
           ("profile_store_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void SetUp() override {
    ClearStoredData();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::remove_all(folder_);
    ClearStoredData();
  }

  std::vector<uint8_t> Value(int profile, std::u16string_view name) {
    auto value = registry_.ReadValue(ProfileStore::ProfileKey(profile), name);
    return value ? value->data : std::vector<uint8_t>{};
  }
  template <typename Block>
  static std::vector<uint8_t> BytesOf(const Block& block) {
    auto bytes = reinterpret_cast<const uint8_t*>(&block);
    return {bytes, bytes + sizeof block};
  }
  // The four registry values of a profile, concatenated in file order.
  std::vector<uint8_t> RegistryImage(int profile) {
    std::vector<uint8_t> image;
    for (auto name : {u"Matrix", u"AuxInfo", u"MacroUseCount", u"ConfigInfo"}) {
      auto value = Value(profile, name);
      image.insert(image.end(), value.begin(), value.end());
    }
    return image;
  }

  fs::path folder_ = TestFolder();
  TestRegistry registry_;
  KeyMap factory_ = BuildFactoryKeyMap();
  ProfileStore store_{registry_, folder_, factory_};
};

TEST_F(ProfileStoreTest, CleanFirstStart) {
  store_.EnsureProfiles();
  store_.SyncProfileFiles();
  for (int profile = 0; profile < 5; ++profile) {
    EXPECT_EQ(Value(profile, u"Matrix"), BytesOf(factory_));
    EXPECT_EQ(Value(profile, u"AuxInfo"), std::vector<uint8_t>(83200, 0));
    EXPECT_EQ(Value(profile, u"MacroUseCount"), std::vector<uint8_t>(240, 0));
    EXPECT_EQ(Value(profile, u"ConfigInfo"), BytesOf(DefaultSettingsRecord()));
    const auto file = ReadAll(folder_ / "profile" / (std::to_string(profile + 1) + ".cfg"));
    EXPECT_EQ(file.size(), 84620u);
    EXPECT_EQ(file, RegistryImage(profile));
  }
  EXPECT_EQ(registry_.ReadValue(kSettingsKey, u"nCurFile")->data, std::vector<uint8_t>(4, 0));
  EXPECT_EQ(registry_.ReadValue(kSettingsKey, u"ProCfg")->data, std::vector<uint8_t>(2620, 0));
  int current = -1;
  EXPECT_TRUE(store_.ReadCurrentProfile(current));
  EXPECT_EQ(current, 0);
  // The five files and nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "profile"), fs::directory_iterator()), 5);
}

TEST_F(ProfileStoreTest, ExistingSettingsKeyIsLeftAloneEvenWithoutValues) {
  registry_.CreateKey(kSettingsKey);
  store_.EnsureProfiles();
  EXPECT_FALSE(registry_.ReadValue(kSettingsKey, u"nCurFile"));
  int current = 3;
  EXPECT_FALSE(store_.ReadCurrentProfile(current));
  EXPECT_EQ(current, 3);
}

TEST_F(ProfileStoreTest, FileTakesPrecedenceAndRecreatesADeletedKey) {
  store_.EnsureProfiles();
  store_.SyncProfileFiles();
  // Change profile 2 in its file only, then delete its key as a reinstallation would.
  auto file = ReadAll(store_.ProfileFile(2));
  file[0] = 0x77;
  file[kProfileFileSettingsOffset + 524] = 12;  // red
  ASSERT_TRUE(WriteFileAtomically(store_.ProfileFile(2), file));
  ASSERT_TRUE(registry_.DeleteKey(ProfileStore::ProfileKey(2)));

  store_.EnsureProfiles();
  EXPECT_EQ(Value(2, u"Matrix"), BytesOf(factory_));
  store_.SyncProfileFiles();
  EXPECT_EQ(RegistryImage(2), file);
  auto buffers = std::make_unique<ProfileBuffers>();
  store_.LoadProfile(2, *buffers);
  EXPECT_EQ(buffers->keyMap[0] & 0xFF, 0x77u);
  EXPECT_EQ(buffers->settings.red, 12u);
}

TEST_F(ProfileStoreTest, ShortFileIsPaddedWithZeros) {
  store_.EnsureProfiles();
  CreateFolder(store_.ProfileFolder());
  std::vector<uint8_t> shortFile(100, 0xAB);
  ASSERT_TRUE(WriteFileAtomically(store_.ProfileFile(0), shortFile));
  store_.SyncProfileFiles();
  auto expected = shortFile;
  expected.resize(84620, 0);
  EXPECT_EQ(RegistryImage(0), expected);
  // A file whose key is missing is read but not copied anywhere.
  ASSERT_TRUE(registry_.DeleteKey(ProfileStore::ProfileKey(1)));
  store_.SyncProfileFiles();
  EXPECT_FALSE(registry_.OpenKey(ProfileStore::ProfileKey(1)));
}

TEST_F(ProfileStoreTest, MissingFileIsRewrittenFromTheRegistry) {
  store_.EnsureProfiles();
  store_.SyncProfileFiles();
  auto buffers = std::make_unique<ProfileBuffers>();
  store_.LoadProfile(4, *buffers);
  buffers->keyMap[50] = 0x00060100;
  WriteTextField(buffers->settings.profileText, u"Shooter");
  ASSERT_TRUE(store_.SaveProfile(4, *buffers));
  fs::remove(store_.ProfileFile(4));
  store_.SyncProfileFiles();
  EXPECT_EQ(ReadAll(store_.ProfileFile(4)), RegistryImage(4));
  EXPECT_EQ(ReadAll(store_.ProfileFile(4))[50 * 4 + 1], 0x01);
}

TEST_F(ProfileStoreTest, DamagedValuesAreRepairedAndWrittenBack) {
  store_.EnsureProfiles();
  const auto key = ProfileStore::ProfileKey(1);
  registry_.WriteBinary(key, u"Matrix", std::vector<uint8_t>(639, 0x11));
  registry_.WriteValue(key, u"MacroUseCount", RegistryType::Dword, std::vector<uint8_t>(240, 0x22));
  registry_.DeleteValue(key, u"AuxInfo");
  std::vector<uint8_t> settings(540, 0x33);
  registry_.WriteBinary(key, u"ConfigInfo", settings);

  auto buffers = std::make_unique<ProfileBuffers>();
  std::memset(buffers.get(), 0x5A, sizeof(ProfileBuffers));
  store_.LoadProfile(1, *buffers);
  EXPECT_EQ(BytesOf(buffers->keyMap), BytesOf(factory_));
  EXPECT_EQ(Value(1, u"Matrix"), BytesOf(factory_));
  EXPECT_EQ(BytesOf(buffers->macroUse), std::vector<uint8_t>(240, 0));
  EXPECT_EQ(registry_.ReadValue(key, u"MacroUseCount")->type, RegistryType::Binary);
  EXPECT_EQ(Value(1, u"AuxInfo"), std::vector<uint8_t>(83200, 0));
  EXPECT_EQ(BytesOf(buffers->settings), settings);  // the intact value is taken as it is
}

// The lighting fields (offsets 524 to 539) of a stored settings record.
std::vector<uint32_t> LightingOf(const std::vector<uint8_t>& record) {
  std::vector<uint32_t> fields(4, 0xDEADBEEF);
  if (record.size() == sizeof(SettingsRecord)) std::memcpy(fields.data(), record.data() + 524, 16);
  return fields;
}

TEST_F(ProfileStoreTest, NewAndRepairedSettingsRecordsCarryTheDefaultBacklight) {
  const std::vector<uint32_t> defaultLighting{199, 47, 229, 2};
  store_.EnsureProfiles();
  for (int profile = 0; profile < 5; ++profile) EXPECT_EQ(LightingOf(Value(profile, u"ConfigInfo")), defaultLighting);

  // A record of the wrong size is repaired with the default backlight.
  registry_.WriteBinary(ProfileStore::ProfileKey(1), u"ConfigInfo", std::vector<uint8_t>(539, 0));
  auto buffers = std::make_unique<ProfileBuffers>();
  store_.LoadProfile(1, *buffers);
  EXPECT_EQ(LightingOf(BytesOf(buffers->settings)), defaultLighting);
  EXPECT_EQ(buffers->settings.fixedValue, 1000u);
  EXPECT_EQ(LightingOf(Value(1, u"ConfigInfo")), defaultLighting);

  // A profile file written for a missing key holds the default backlight too.
  ASSERT_TRUE(registry_.DeleteKey(ProfileStore::ProfileKey(4)));
  store_.WriteProfileFiles(4);
  const auto file = ReadAll(store_.ProfileFile(4));
  ASSERT_EQ(file.size(), kProfileFileSize);
  EXPECT_EQ(LightingOf({file.begin() + kProfileFileSettingsOffset, file.end()}), defaultLighting);

  // A key without its settings value and without a file: the mirror made at the next start
  // (and copied back into the registry at the start after) holds the default backlight.
  ASSERT_TRUE(registry_.DeleteValue(ProfileStore::ProfileKey(3), u"ConfigInfo"));
  fs::remove(store_.ProfileFile(3));
  store_.SyncProfileFiles();
  const auto mirror = ReadAll(store_.ProfileFile(3));
  ASSERT_EQ(mirror.size(), kProfileFileSize);
  EXPECT_EQ(LightingOf({mirror.begin() + kProfileFileSettingsOffset, mirror.end()}), defaultLighting);
  EXPECT_EQ(mirror[kProfileFileSettingsOffset], 1000 & 0xFF);  // fixed value 1000

  // A settings value of the wrong size and no file: the same default, never a zero record.
  for (const std::size_t size : {std::size_t{539}, sizeof(SettingsRecord) + 1, std::size_t{4}}) {
    registry_.WriteBinary(ProfileStore::ProfileKey(3), u"ConfigInfo", std::vector<uint8_t>(size, 0));
    fs::remove(store_.ProfileFile(3));
    store_.SyncProfileFiles();
    const auto repaired = ReadAll(store_.ProfileFile(3));
    ASSERT_EQ(repaired.size(), kProfileFileSize);
    EXPECT_EQ(LightingOf({repaired.begin() + kProfileFileSettingsOffset, repaired.end()}), defaultLighting) << size;
    EXPECT_EQ(repaired[kProfileFileSettingsOffset], 1000 & 0xFF) << size;
  }

  // A record that exists is left as it is, black and static included.
  SettingsRecord black = DefaultSettingsRecord();
  black.red = black.green = black.blue = 0;
  black.lightingMode = 0;
  registry_.WriteBinary(ProfileStore::ProfileKey(2), u"ConfigInfo", BytesOf(black));
  store_.EnsureProfiles();
  store_.LoadProfile(2, *buffers);
  EXPECT_EQ(LightingOf(Value(2, u"ConfigInfo")), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(buffers->settings.lightingMode, 0u);
}

TEST(LightingFields, LimitKeepsWhatThePageShows) {
  const struct {
    uint32_t red, green, blue, mode;
    uint32_t wantRed, wantGreen, wantBlue, wantMode;
  } cases[] = {
      {199, 47, 229, 2, 199, 47, 229, 2},     {255, 0, 255, 4, 255, 0, 255, 4},
      {256, 300, 0xFFFFFFFF, 5, 255, 255, 255, 4}, {0, 1000, 7, 7, 0, 255, 7, 4},
      {0x1C7, 47, 229, 0xFFFFFFFF, 255, 47, 229, 4},
  };
  for (const auto& c : cases) {
    SettingsRecord settings = DefaultSettingsRecord();
    settings.red = c.red;
    settings.green = c.green;
    settings.blue = c.blue;
    settings.lightingMode = c.mode;
    LimitLightingFields(settings);
    EXPECT_EQ(settings.red, c.wantRed) << c.red;
    EXPECT_EQ(settings.green, c.wantGreen) << c.green;
    EXPECT_EQ(settings.blue, c.wantBlue) << c.blue;
    EXPECT_EQ(settings.lightingMode, c.wantMode) << c.mode;
    EXPECT_EQ(settings.fixedValue, 1000u);
  }
}

TEST_F(ProfileStoreTest, LoadOfAMissingKeyKeepsColourAndMode) {
  auto buffers = std::make_unique<ProfileBuffers>();
  buffers->settings.red = 199;
  buffers->settings.lightingMode = 2;
  WriteTextField(buffers->settings.profileText, u"old");
  store_.LoadProfile(3, *buffers);
  EXPECT_TRUE(registry_.OpenKey(ProfileStore::ProfileKey(3)));
  EXPECT_EQ(buffers->settings.red, 199u);
  EXPECT_EQ(buffers->settings.lightingMode, 2u);
  EXPECT_EQ(buffers->settings.fixedValue, 1000u);
  EXPECT_EQ(buffers->settings.profileText[0], 0);
  EXPECT_EQ(Value(3, u"ConfigInfo"), BytesOf(buffers->settings));
}

TEST_F(ProfileStoreTest, SaveOnAMissingKeyCreatesItWithClearedTexts) {
  auto buffers = std::make_unique<ProfileBuffers>();
  buffers->keyMap = factory_;
  buffers->keyMap[1] = 0x0000000F;
  WriteTextField(buffers->auxiliary[1].text, u"C:\\x.exe");
  buffers->macroUse[0] = {0x42, 1};
  WriteTextField(buffers->settings.profileText, u"keep?");
  buffers->settings.green = 47;
  ASSERT_TRUE(store_.SaveProfile(0, *buffers));
  EXPECT_EQ(Value(0, u"Matrix"), BytesOf(buffers->keyMap));
  EXPECT_EQ(buffers->auxiliary[1].text[0], 0);
  EXPECT_EQ(buffers->macroUse[0].macroId, 0u);
  EXPECT_EQ(buffers->settings.profileText[0], 0);
  EXPECT_EQ(buffers->settings.green, 47u);
  EXPECT_EQ(Value(0, u"ConfigInfo"), BytesOf(buffers->settings));
}

#ifndef TAVIX_REAL_REGISTRY
TEST_F(ProfileStoreTest, FailedSaveKeepsTheEarlierData) {
  auto buffers = std::make_unique<ProfileBuffers>();
  buffers->keyMap[1] = 0x0000000F;
  ASSERT_TRUE(store_.SaveProfile(0, *buffers));
  registry_.SetFailWrites(true);
  buffers->keyMap[1] = 0;
  EXPECT_FALSE(store_.SaveProfile(0, *buffers));
  registry_.SetFailWrites(false);
  EXPECT_EQ(Value(0, u"Matrix")[4], 0x0F);
}
#endif

TEST_F(ProfileStoreTest, WriteProfileFilesCopiesOneOrAll) {
  store_.EnsureProfiles();
  registry_.WriteBinary(ProfileStore::ProfileKey(2), u"Matrix", std::vector<uint8_t>(700, 1));  // cannot be read
  registry_.DeleteKey(ProfileStore::ProfileKey(3));
  store_.WriteProfileFiles(-1);
  auto two = ReadAll(store_.ProfileFile(2));
  ASSERT_EQ(two.size(), 84620u);
  EXPECT_EQ(std::vector<uint8_t>(two.begin(), two.begin() + 640), std::vector<uint8_t>(640, 0));
  auto three = ReadAll(store_.ProfileFile(3));
  EXPECT_EQ(std::vector<uint8_t>(three.begin(), three.begin() + 640), BytesOf(factory_));

  fs::remove(store_.ProfileFile(1));
  store_.WriteProfileFiles(0);
  EXPECT_TRUE(fs::exists(store_.ProfileFile(0)));
  EXPECT_FALSE(fs::exists(store_.ProfileFile(1)));
}

TEST_F(ProfileStoreTest, ProgramLinksAndCurrentProfile) {
  ProgramLinkTable links{};
  EXPECT_FALSE(store_.ReadProgramLinks(links));
  links[2].linkOn = 1;
  WriteTextField(links[2].program, u"C:\\Games\\game.exe");
  ASSERT_TRUE(store_.WriteProgramLinks(links));  // creates the key
  ProgramLinkTable read{};
  ASSERT_TRUE(store_.ReadProgramLinks(read));
  EXPECT_EQ(ReadTextField(read[2].program), u"C:\\Games\\game.exe");
  EXPECT_EQ(read[2].linkOn, 1u);

  int current = 0;
  ASSERT_TRUE(store_.WriteCurrentProfile(4));
  ASSERT_TRUE(store_.ReadCurrentProfile(current));
  EXPECT_EQ(current, 4);
  // A stored index outside 0 to 4 is not taken.
  const int32_t damaged = 9;
  registry_.WriteBinary(kSettingsKey, u"nCurFile", {reinterpret_cast<const uint8_t*>(&damaged), 4});
  EXPECT_FALSE(store_.ReadCurrentProfile(current));
  EXPECT_EQ(current, 4);
  registry_.WriteBinary(kSettingsKey, u"nCurFile", std::vector<uint8_t>(8, 0));
  EXPECT_FALSE(store_.ReadCurrentProfile(current));
}

TEST(TextField, ReadStopsAtTheFieldEndAndWriteCuts) {
  std::array<char16_t, 260> field;
  field.fill(u'y');
  EXPECT_EQ(ReadTextField(field).size(), 260u);
  WriteTextField(field, std::u16string(300, u'z'));
  EXPECT_EQ(ReadTextField(field), std::u16string(259, u'z'));
  EXPECT_EQ(field[259], 0);
}

}  // namespace
