// Files written whole into a folder that someone else can write into as well: whatever they
// put there is neither used, changed nor removed. Runs natively and, under Wine, on the
// Windows build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "model/file_io.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kOurs{'o', 'u', 'r', 's'};
const std::vector<uint8_t> kTheirs{'t', 'h', 'e', 'i', 'r', 's', '!'};

std::vector<uint8_t> Bytes(const fs::path& path) { return ReadFileBytes(path, 1 << 20).data; }

void Put(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// What a folder holds: each name with its kind, and a file's bytes or a link's target.
using Listing = std::map<std::string, std::string>;
Listing List(const fs::path& folder) {
  Listing listing;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string what;
    if (entry.is_symlink()) {
      what = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      what = "folder";
    } else {
      const std::vector<uint8_t> bytes = Bytes(entry.path());
      what = "file " + std::string(bytes.begin(), bytes.end());
    }
    listing[entry.path().filename().string()] = what;
  }
  return listing;
}

// What someone else leaves at a name before the program writes.
enum class Planted { File, LinkToFile, LinkToNowhere, Folder };

struct PlantCase {
  Planted planted;
  const char* what;
};

constexpr PlantCase kPlantCases[] = {
    {Planted::File, "a file"},
    {Planted::LinkToFile, "a link to another file"},
    {Planted::LinkToNowhere, "a link to a file that does not exist yet"},
    {Planted::Folder, "a folder"},
};

class TemporaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Puts something at path; a link points to victim_, which exists only for LinkToFile.
  // False where this system cannot make it (links need rights on Windows).
  bool Plant(Planted planted, const fs::path& path) {
    std::error_code error;
    switch (planted) {
      case Planted::File:
        Put(path, kTheirs);
        break;
      case Planted::LinkToFile:
        Put(victim_, kTheirs);
        fs::create_symlink(victim_, path, error);
        break;
      case Planted::LinkToNowhere:
        fs::create_symlink(victim_, path, error);
        break;
      case Planted::Folder:
        fs::create_directory(path, error);
        break;
    }
    return !error && fs::exists(fs::symlink_status(path));
  }

  static fs::path UniqueFolder() {
    return fs::temp_directory_path() /
           ("file_io_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  fs::path folder_ = UniqueFolder();
  fs::path target_ = folder_ / "backup.cfg";
  fs::path victim_ = folder_ / "victim.cfg";
};

TEST_F(TemporaryFileTest, NamesCannotBeForeseen) {
  TemporaryFile first = TemporaryFile::CreateBeside(target_);
  TemporaryFile second = TemporaryFile::CreateBeside(target_);
  ASSERT_TRUE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_EQ(second.Path().parent_path(), folder_);
  first.Discard();
  second.Discard();
  EXPECT_TRUE(List(folder_).empty());
}

// Whatever is at the name already, the file is not created: nothing is opened, truncated,
// written through a link or removed.
TEST_F(TemporaryFileTest, IsNeverMadeWhereSomethingIsAlready) {
  for (const PlantCase& plant : kPlantCases) {
    SCOPED_TRACE(plant.what);
    SetUp();
    const fs::path name = folder_ / "~planted.tmp";
    if (!Plant(plant.planted, name)) {
      std::printf("cannot plant %s here\n", plant.what);
      continue;
    }
    const Listing before = List(folder_);
    {
      TemporaryFile file = TemporaryFile::CreateAt(name);
      EXPECT_FALSE(file.IsOpen());
      EXPECT_FALSE(file.Write(kOurs));
      EXPECT_FALSE(file.ReplaceTarget(target_));
    }
    EXPECT_EQ(List(folder_), before);
  }
}

// The program's earlier temporary names were the target's name with a suffix, which anyone
// could plant in advance.
TEST_F(TemporaryFileTest, WritingLeavesWhatOthersPutAtForeseeableNamesAlone) {
  for (const PlantCase& plant : kPlantCases) {
    SCOPED_TRACE(plant.what);
    SetUp();
    if (!Plant(plant.planted, folder_ / "backup.cfg.tmp")) {
      std::printf("cannot plant %s here\n", plant.what);
      continue;
    }
    Listing expected = List(folder_);
    ASSERT_TRUE(WriteFileAtomically(target_, kOurs));
    expected["backup.cfg"] = "file ours";
    EXPECT_EQ(List(folder_), expected);
  }
}

// A write that fails at the end (the target is a folder) removes the one file it created
// and nothing that was there before.
TEST_F(TemporaryFileTest, AFailedWriteRemovesOnlyItsOwnFile) {
  fs::create_directory(target_);
  Put(target_ / "inside.cfg", kTheirs);
  Put(folder_ / "backup.cfg.tmp", kTheirs);
  Put(folder_ / "other.cfg", kTheirs);
  const Listing before = List(folder_);
  EXPECT_FALSE(WriteFileAtomically(target_, kOurs));
  EXPECT_EQ(List(folder_), before);
  EXPECT_EQ(Bytes(target_ / "inside.cfg"), kTheirs);
}

#ifndef _WIN32
// Natively someone who can write into the folder can rename the open file away and put
// something else at its name (on Windows no one can while the file is open, see the
// Windows tests): neither replacing nor removing may then act on what they put there.
TEST_F(TemporaryFileTest, WhatWasPutInItsPlaceIsNeitherMovedNorRemoved) {
  for (const PlantCase& plant : kPlantCases) {
    SCOPED_TRACE(plant.what);
    SetUp();
    Put(target_, kOurs);
    TemporaryFile file = TemporaryFile::CreateBeside(target_);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write(kOurs));
    fs::rename(file.Path(), folder_ / "moved-away.tmp");
    ASSERT_TRUE(Plant(plant.planted, file.Path()));
    const Listing before = List(folder_);
    EXPECT_FALSE(file.ReplaceTarget(target_));
    EXPECT_EQ(List(folder_), before);
    file.Discard();
    EXPECT_EQ(List(folder_), before);
  }
}
#endif

}  // namespace
