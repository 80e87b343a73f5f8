#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Registry value types as Windows numbers them.
enum class RegistryType : uint32_t {
  None = 0,
  String = 1,
  Binary = 3,
  Dword = 4,
};

struct RegistryValue {
  RegistryType type = RegistryType::None;
  std::vector<uint8_t> data;
};

// The part of the Windows registry the stores use: keys under one root (the stores use
// HKEY_LOCAL_MACHINE), named by backslash-separated paths. A trailing backslash names
// the same key. Names compare case-insensitively, as in Windows. The empty value name
// is the key's default value.
class Registry {
 public:
  virtual ~Registry() = default;

  // True when the key can be opened for reading and writing.
  virtual bool OpenKey(std::u16string_view key) = 0;
  // Creates the key and any missing parents; an existing key is no error.
  virtual bool CreateKey(std::u16string_view key) = 0;
  // Deletes a key that has no subkeys.
  virtual bool DeleteKey(std::u16string_view key) = 0;
  // Names of the direct subkeys, in the registry's own order; nothing when the key is missing.
  virtual std::vector<std::u16string> EnumSubKeys(std::u16string_view key) = 0;

  // The value, or nothing when the key or the value is missing or cannot be read.
  virtual std::optional<RegistryValue> ReadValue(std::u16string_view key, std::u16string_view name) = 0;
  // Writes into an existing key; false when the key is missing or the write fails.
  virtual bool WriteValue(std::u16string_view key, std::u16string_view name, RegistryType type,
                          std::span<const uint8_t> data) = 0;
  virtual bool DeleteValue(std::u16string_view key, std::u16string_view name) = 0;

  bool WriteBinary(std::u16string_view key, std::u16string_view name, std::span<const uint8_t> data) {
    return WriteValue(key, name, RegistryType::Binary, data);
  }
};
