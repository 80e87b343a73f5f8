#include "dialogs/backup_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

uint32_t ReadU32(const std::vector<uint8_t>& bytes, std::size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
  return value;
}

uint16_t ReadU16(const std::vector<uint8_t>& bytes, std::size_t offset) {
  return static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

// Every area holds values that occur nowhere else, so a block at a wrong offset shows.
std::unique_ptr<BackupData> DistinctData() {
  auto data = std::make_unique<BackupData>();
  for (std::size_t i = 0; i < data->keyMap.size(); ++i) data->keyMap[i] = 0x10000000u + static_cast<uint32_t>(i);
  for (std::size_t k = 0; k < data->auxiliary.size(); ++k) {
    for (std::size_t u = 0; u + 1 < kTextFieldUnits; ++u)
      data->auxiliary[k].text[u] = static_cast<char16_t>(0x2000 + k * 7 + u % 7);
  }
  data->languageIndex = 5;
  for (std::size_t p = 0; p < data->programLinks.size(); ++p) {
    data->programLinks[p].linkOn = static_cast<uint32_t>(0x30000000u + p);
    WriteTextField(data->programLinks[p].program, u"C:\\Games\\game" + std::u16string(1, u'0' + p) + u".exe");
  }
  for (std::size_t m = 0; m < data->macroUse.size(); ++m) {
    data->macroUse[m].macroId = static_cast<uint32_t>(0x40000000u + m);
    data->macroUse[m].keyCount = static_cast<int32_t>(0x500 + m);
  }
  data->settings.fixedValue = kSettingsFixedValue;
  WriteTextField(data->settings.profileText, u"Shooter profile");
  data->settings.red = 199;
  data->settings.green = 47;
  data->settings.blue = 229;
  data->settings.lightingMode = 3;
  for (std::size_t r = 0; r < data->reserved.size(); ++r) data->reserved[r] = static_cast<uint8_t>(r * 31 + 7);
  return data;
}

bool SameData(const BackupData& a, const BackupData& b) {
  return a.keyMap == b.keyMap && std::memcmp(&a.auxiliary, &b.auxiliary, sizeof a.auxiliary) == 0 &&
         a.languageIndex == b.languageIndex &&
         std::memcmp(&a.programLinks, &b.programLinks, sizeof a.programLinks) == 0 &&
         std::memcmp(&a.macroUse, &b.macroUse, sizeof a.macroUse) == 0 &&
         std::memcmp(&a.settings, &b.settings, sizeof a.settings) == 0 && a.reserved == b.reserved;
}

TEST(BackupFile, BlocksLieAtTheirOffsets) {
  const auto data = DistinctData();
  const std::vector<uint8_t> bytes = BuildBackupFile(*data);
  ASSERT_EQ(bytes.size(), 209164u);
  EXPECT_EQ(ReadU32(bytes, 0), 0x10000000u);
  EXPECT_EQ(ReadU32(bytes, 636), 0x1000009Fu);
  EXPECT_EQ(ReadU16(bytes, 640), 0x2000u);
  EXPECT_EQ(ReadU16(bytes, 640 + 159 * 520 + 258 * 2), 0x2000u + 159 * 7 + 258 % 7);
  EXPECT_EQ(ReadU16(bytes, 640 + 159 * 520 + 259 * 2), 0u);
  EXPECT_EQ(ReadU32(bytes, 83840), 5u);
  EXPECT_EQ(ReadU32(bytes, 83844), 0x30000000u);
  EXPECT_EQ(ReadU16(bytes, 83844 + 4), u'C');
  EXPECT_EQ(ReadU32(bytes, 83844 + 4 * 524), 0x30000004u);
  EXPECT_EQ(ReadU16(bytes, 83844 + 4 * 524 + 4 + 13 * 2), u'4');
  EXPECT_EQ(ReadU32(bytes, 86464), 0x40000000u);
  EXPECT_EQ(ReadU32(bytes, 86464 + 29 * 8), 0x4000001Du);
  EXPECT_EQ(ReadU32(bytes, 86464 + 29 * 8 + 4), 0x51Du);
  EXPECT_EQ(ReadU32(bytes, 86704), 1000u);
  EXPECT_EQ(ReadU16(bytes, 86704 + 4), u'S');
  EXPECT_EQ(ReadU32(bytes, 86704 + 524), 199u);
  EXPECT_EQ(ReadU32(bytes, 86704 + 528), 47u);
  EXPECT_EQ(ReadU32(bytes, 86704 + 532), 229u);
  EXPECT_EQ(ReadU32(bytes, 86704 + 536), 3u);
  EXPECT_EQ(bytes[87244], 7u);
  EXPECT_EQ(bytes[209163], static_cast<uint8_t>(121919 * 31 + 7));
}

TEST(BackupFile, WhatIsWrittenReadsBackUnchanged) {
  const auto data = DistinctData();
  auto read = std::make_unique<BackupData>();
  const BackupReadResult result = ParseBackupFile(BuildBackupFile(*data), *read);
  EXPECT_EQ(result.status, BackupReadStatus::Ok);
  EXPECT_EQ(result.repairedFields, 0);
  EXPECT_TRUE(SameData(*data, *read));
}

TEST(BackupFile, OtherLengthsAreRefusedAndChangeNothing) {
  const auto data = DistinctData();
  const std::vector<uint8_t> good = BuildBackupFile(*data);
  const std::size_t lengths[] = {0, 1, 640, kProfileFileSize, kBackupFileSize - 1, kBackupFileSize + 1,
                                 2 * kBackupFileSize};
  for (std::size_t length : lengths) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> bytes(length, 0xAB);
    if (length > 0) std::memcpy(bytes.data(), good.data(), std::min(length, good.size()));  // no null to memcpy
    auto out = DistinctData();
    EXPECT_EQ(ParseBackupFile(bytes, *out).status, BackupReadStatus::WrongLength);
    EXPECT_TRUE(SameData(*out, *data));
  }
}

TEST(BackupFile, DamagedFieldsAreMended) {
  auto data = DistinctData();
  data->programLinks[2].program.fill(u'A');
  data->auxiliary[17].text.fill(u'B');
  data->settings.profileText.fill(u'C');
  data->settings.red = 256;
  data->settings.green = 0xFFFFFFFFu;
  data->settings.lightingMode = 7;
  auto read = std::make_unique<BackupData>();
  const BackupReadResult result = ParseBackupFile(BuildBackupFile(*data), *read);
  ASSERT_EQ(result.status, BackupReadStatus::Ok);
  EXPECT_EQ(result.repairedFields, 6);
  EXPECT_EQ(ReadTextField(read->programLinks[2].program), std::u16string(259, u'A'));
  EXPECT_EQ(ReadTextField(read->auxiliary[17].text), std::u16string(259, u'B'));
  EXPECT_EQ(ReadTextField(read->settings.profileText), std::u16string(259, u'C'));
  EXPECT_EQ(read->settings.red, 255u);
  EXPECT_EQ(read->settings.green, 255u);
  EXPECT_EQ(read->settings.blue, 229u);
  EXPECT_EQ(read->settings.lightingMode, 4u);
  // Untouched neighbours.
  EXPECT_EQ(ReadTextField(read->programLinks[1].program), u"C:\\Games\\game1.exe");
  EXPECT_EQ(read->programLinks[3].linkOn, 0x30000003u);
}

TEST(BackupFile, MacroIdRecordsPassUnchanged) {
  auto data = std::make_unique<BackupData>();
  SetAuxiliaryMacroId(data->auxiliary[9], 0xDEADBEEFu);
  auto read = std::make_unique<BackupData>();
  const BackupReadResult result = ParseBackupFile(BuildBackupFile(*data), *read);
  EXPECT_EQ(result.repairedFields, 0);
  EXPECT_EQ(AuxiliaryMacroId(read->auxiliary[9]), 0xDEADBEEFu);
}

}  // namespace

namespace {

TEST(BackupFileOnDisk, SavedFileLoadsBackAndOtherFilesAreRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "tavix_backup_disk";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto data = DistinctData();
  ASSERT_TRUE(SaveBackupFile(dir / "a.cfg", *data));
  EXPECT_EQ(fs::file_size(dir / "a.cfg"), kBackupFileSize);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  auto read = std::make_unique<BackupData>();
  EXPECT_EQ(LoadBackupFile(dir / "a.cfg", *read), BackupLoadStatus::Ok);
  EXPECT_TRUE(SameData(*data, *read));

  // Longer by one byte: refused, although the first 209,164 bytes are a good backup.
  fs::copy_file(dir / "a.cfg", dir / "long.cfg");
  std::ofstream(dir / "long.cfg", std::ios::binary | std::ios::app) << 'x';
  auto untouched = std::make_unique<BackupData>();
  EXPECT_EQ(LoadBackupFile(dir / "long.cfg", *untouched), BackupLoadStatus::WrongLength);
  EXPECT_EQ(LoadBackupFile(dir / "missing.cfg", *untouched), BackupLoadStatus::Unreadable);
  EXPECT_EQ(untouched->languageIndex, 0);

  // A folder that does not exist: nothing is written, and the caller hears of it.
  EXPECT_FALSE(SaveBackupFile(dir / "no" / "such" / "b.cfg", *data));
  fs::remove_all(dir);
}

}  // namespace
