#pragma once

#include <windows.h>

#include "model/registry.h"

// The Windows registry under one root key (HKEY_LOCAL_MACHINE for the stores).
// Keys are opened with KEY_READ | KEY_WRITE, as the stores require.
class Win32Registry final : public Registry {
 public:
  explicit Win32Registry(HKEY root = HKEY_LOCAL_MACHINE) : root_(root) {}

  bool OpenKey(std::u16string_view key) override;
  bool CreateKey(std::u16string_view key) override;
  bool DeleteKey(std::u16string_view key) override;
  std::vector<std::u16string> EnumSubKeys(std::u16string_view key) override;
  std::optional<RegistryValue> ReadValue(std::u16string_view key, std::u16string_view name) override;
  bool WriteValue(std::u16string_view key, std::u16string_view name, RegistryType type,
                  std::span<const uint8_t> data) override;
  bool DeleteValue(std::u16string_view key, std::u16string_view name) override;

 private:
  HKEY root_;
};
