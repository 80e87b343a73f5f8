#pragma once

#include <map>
#include <mutex>
#include <set>

#include "model/registry.h"

// An in-memory registry for tests: the same path and case rules as the real one.
// Tests can make writes fail to check that stores keep earlier data.
class MemoryRegistry final : public Registry {
 public:
  bool OpenKey(std::u16string_view key) override;
  bool CreateKey(std::u16string_view key) override;
  bool DeleteKey(std::u16string_view key) override;
  std::vector<std::u16string> EnumSubKeys(std::u16string_view key) override;
  std::optional<RegistryValue> ReadValue(std::u16string_view key, std::u16string_view name) override;
  bool WriteValue(std::u16string_view key, std::u16string_view name, RegistryType type,
                  std::span<const uint8_t> data) override;
  bool DeleteValue(std::u16string_view key, std::u16string_view name) override;

  void SetFailWrites(bool fail) { failWrites_ = fail; }
  std::size_t WriteCount() const { return writeCount_; }

 private:
  struct Key {
    std::u16string name;  // as first created, for enumeration
    std::map<std::u16string, RegistryValue> values;  // by folded name
  };
  static std::u16string Fold(std::u16string_view path);

  std::recursive_mutex mutex_;
  std::map<std::u16string, Key> keys_;  // by folded full path
  bool failWrites_ = false;
  std::size_t writeCount_ = 0;
};
