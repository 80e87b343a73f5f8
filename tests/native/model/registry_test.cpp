#include <gtest/gtest.h>

#include <algorithm>

#include "model/memory_registry.h"

// The registry contract the stores rely on; runs against the in-memory registry
// natively and against the real registry under Wine.
#ifdef TAVIX_REAL_REGISTRY
#include "model/win32_registry.h"
using TestRegistry = Win32Registry;
static void ClearTestKey() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\TavixRegistryTest"); }
#else
using TestRegistry = MemoryRegistry;
static void ClearTestKey() {}
#endif

namespace {

class RegistryContract : public ::testing::Test {
 protected:
  void SetUp() override { ClearTestKey(); }
  void TearDown() override { ClearTestKey(); }
  TestRegistry registry_;
};

TEST_F(RegistryContract, KeysAndValues) {
  const std::u16string key = u"Software\\TavixRegistryTest\\Macro\\00a1b2c3";
  EXPECT_FALSE(registry_.OpenKey(key));
  EXPECT_FALSE(registry_.WriteBinary(key, u"", std::vector<uint8_t>{1}));  // no key, no write
  ASSERT_TRUE(registry_.CreateKey(key));
  EXPECT_TRUE(registry_.CreateKey(key));  // existing key is no error
  EXPECT_TRUE(registry_.OpenKey(u"Software\\TavixRegistryTest\\Macro\\"));  // trailing backslash, same key
  EXPECT_TRUE(registry_.OpenKey(u"SOFTWARE\\tavixregistrytest\\MACRO\\00A1B2C3"));

  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  ASSERT_TRUE(registry_.WriteBinary(key, u"", bytes));
  auto value = registry_.ReadValue(key, u"");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, RegistryType::Binary);
  EXPECT_EQ(value->data, bytes);
  ASSERT_TRUE(registry_.WriteValue(key, u"Count", RegistryType::Dword, std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(registry_.ReadValue(key, u"count")->type, RegistryType::Dword);
  std::vector<uint8_t> large(100000, 0x5A);
  ASSERT_TRUE(registry_.WriteBinary(key, u"Large", large));
  EXPECT_EQ(registry_.ReadValue(key, u"Large")->data, large);
  EXPECT_TRUE(registry_.DeleteValue(key, u"Large"));
  EXPECT_FALSE(registry_.ReadValue(key, u"Large"));
  EXPECT_FALSE(registry_.ReadValue(key, u"Missing"));
}

TEST_F(RegistryContract, EnumerateAndDelete) {
  const std::u16string root = u"Software\\TavixRegistryTest\\Macro\\";
  for (auto name : {u"00000001", u"0000000a", u"00ffffff"}) ASSERT_TRUE(registry_.CreateKey(root + name));
  ASSERT_TRUE(registry_.CreateKey(root + u"00000001\\Deeper"));
  auto names = registry_.EnumSubKeys(root);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"00000001", u"0000000a", u"00ffffff"}));
  EXPECT_FALSE(registry_.DeleteKey(root + u"00000001"));  // has a subkey
  EXPECT_TRUE(registry_.DeleteKey(root + u"0000000a"));
  EXPECT_FALSE(registry_.OpenKey(root + u"0000000a"));
  EXPECT_FALSE(registry_.DeleteKey(root + u"0000000a"));
  EXPECT_TRUE(registry_.EnumSubKeys(u"Software\\TavixRegistryTest\\Nothing").empty());
}

}  // namespace
