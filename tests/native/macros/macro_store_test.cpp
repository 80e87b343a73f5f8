#include <gtest/gtest.h>

#include <algorithm>

#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/memory_registry.h"

// Runs against the in-memory registry natively and against the real registry under Wine.
#ifdef TAVIX_REAL_REGISTRY
#include "model/win32_registry.h"
using TestRegistry = Win32Registry;
static void ClearMacros() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\TAVIX\\Z38\\Macro"); }
#else
using TestRegistry = MemoryRegistry;
static void ClearMacros() {}
#endif

namespace {

class MacroStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearMacros(); }
  void TearDown() override { ClearMacros(); }

  static std::vector<uint8_t> Record(uint32_t id, std::u16string_view name,
                                     std::initializer_list<std::pair<EventItemType, uint32_t>> events = {
                                         {kItemPress, 0x41}, {kItemRelease, 0x41}}) {
    std::vector<EventItem> items;
    for (auto [type, value] : events) items.push_back(MakeEventItem(type, value));
    return *BuildMacroRecord(items, name, id, u"1");
  }

  TestRegistry registry_;
  MacroStore store_{registry_};
};

TEST_F(MacroStoreTest, SubKeyNamesAreLowerCaseHex) {
  EXPECT_EQ(MacroStore::SubKeyName(0xABCDEF), u"00abcdef");
  EXPECT_EQ(MacroStore::SubKeyName(0xA1B2C3), u"00a1b2c3");
  auto record = Record(0xABCDEF, u"M");
  ASSERT_TRUE(store_.Write(record));
  const auto names = registry_.EnumSubKeys(kMacroRootKey);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], u"00abcdef");
}

TEST_F(MacroStoreTest, FirstWriteMarksFlagsThenSaveCarriesUseCount) {
  auto record = Record(0x123, u"First", {{kItemPress, 0x41}, {kItemPress, 0x42}});
  ASSERT_TRUE(store_.Save(record));
  auto stored = *store_.Read(0x123);
  EXPECT_EQ(stored.size(), 708u);
  EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 12, stored.begin() + 16), (std::vector<uint8_t>{0, 0xFF, 0, 0}));

  ASSERT_TRUE(store_.ChangeUseCount(0x123, +1));
  ASSERT_TRUE(store_.ChangeUseCount(0x123, +1));
  EXPECT_EQ((*store_.Read(0x123))[12], 2);

  auto again = Record(0x123, u"First", {{kItemPress, 0x41}, {kItemPress, 0x42}, {kItemPause, 5}});
  ASSERT_TRUE(store_.Save(again));
  stored = *store_.Read(0x123);
  EXPECT_EQ(stored.size(), 712u);
  EXPECT_EQ(stored[12], 2);  // use count kept
  EXPECT_EQ(stored[13], 1);  // press-only recomputed
}

TEST_F(MacroStoreTest, InvalidRecordsAreNeitherWrittenNorListed) {
  auto shortRecord = Record(0x1, u"S");
  shortRecord.resize(703);
  EXPECT_FALSE(store_.Write(shortRecord));
  auto badTag = Record(0x2, u"T");
  badTag[6] = 0;
  EXPECT_FALSE(store_.Write(badTag));
  // A size field that claims more bytes than the record has.
  auto lying = Record(0x3, u"L");
  lying[1] = 0x10;
  EXPECT_FALSE(store_.Write(lying));
  EXPECT_FALSE(store_.Exists(0x1));
  EXPECT_FALSE(store_.Exists(0x3));

  // Entries in the registry that are not valid records are skipped.
  ASSERT_TRUE(store_.Write(Record(0x10, u"Good")));
  ASSERT_TRUE(registry_.CreateKey(MacroStore::MacroKey(0x11)));
  ASSERT_TRUE(registry_.WriteBinary(MacroStore::MacroKey(0x11), u"", std::vector<uint8_t>(20, 0)));
  ASSERT_TRUE(registry_.CreateKey(MacroStore::MacroKey(0x12)));
  const auto good = Record(0x12, u"Text");
  ASSERT_TRUE(registry_.WriteValue(MacroStore::MacroKey(0x12), u"", RegistryType::String, good));
  ASSERT_TRUE(registry_.CreateKey(MacroStore::MacroKey(0x13)));  // no value at all
  const auto list = store_.Enumerate();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 0x10u);
  EXPECT_EQ(list[0].name, u"Good");
  EXPECT_FALSE(store_.Read(0x12));  // not binary
}

TEST_F(MacroStoreTest, EnumerateReadsLargeRecords) {
  std::vector<EventItem> items;
  for (int i = 0; i < 300; ++i) items.push_back(MakeEventItem(i % 2 ? kItemRelease : kItemPress, 0x41));
  auto record = *BuildMacroRecord(items, u"Long", 0x77, u"1");
  ASSERT_GT(record.size(), 1024u);
  ASSERT_TRUE(store_.Write(record));
  const auto list = store_.Enumerate();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, u"Long");
  EXPECT_EQ(store_.Read(0x77)->size(), record.size());
}

TEST_F(MacroStoreTest, UpdateNeverCreates) {
  EXPECT_FALSE(store_.Update(Record(0x44, u"U")));
  EXPECT_FALSE(store_.Exists(0x44));
  ASSERT_TRUE(store_.Write(Record(0x44, u"U")));
  auto record = *store_.Read(0x44);
  record[12] = 9;
  EXPECT_TRUE(store_.Update(record));
  EXPECT_EQ((*store_.Read(0x44))[12], 9);
  EXPECT_FALSE(store_.ChangeUseCount(0x45, 1));
}

TEST_F(MacroStoreTest, DeleteAndRename) {
  EXPECT_TRUE(store_.Delete(0x55));  // no macro root yet: nothing to delete, success
  ASSERT_TRUE(store_.Write(Record(0x55, u"Old")));
  EXPECT_TRUE(store_.Rename(0x55, u"A name of twenty-five ch"));
  EXPECT_EQ(MacroRecordView(*store_.Read(0x55)).Name(), u"A name of twenty-fi");
  EXPECT_TRUE(store_.Rename(0x56, u"Unsaved"));  // nothing stored: nothing happens
  EXPECT_FALSE(store_.Exists(0x56));
  EXPECT_TRUE(store_.Delete(0x55));
  EXPECT_FALSE(store_.Exists(0x55));
  EXPECT_FALSE(store_.Delete(0x55));  // root present, deletion failed
}

// A new id that is already stored moves on to the next free one, so a save never
// overwrites another macro; 0 is never an id.
TEST_F(MacroStoreTest, NewMacroIdAvoidsStoredIds) {
  ASSERT_TRUE(store_.Write(Record(0x100, u"A")));
  ASSERT_TRUE(store_.Write(Record(0x101, u"B")));
  EXPECT_EQ(store_.NewMacroId(0x7F000100), 0x102u);
  EXPECT_EQ(store_.NewMacroId(0x200), 0x200u);
  const uint32_t taken[] = {0x200};
  EXPECT_EQ(store_.NewMacroId(0x200, taken), 0x201u);
  EXPECT_EQ(store_.NewMacroId(0x1000000), 1u);  // low 24 bits 0
}

}  // namespace
