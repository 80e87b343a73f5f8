#include "model/win32_registry.h"

#include "i18n/wide_text.h"

namespace {

constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// Owns an open key for the length of one operation.
class OpenedKey {
 public:
  OpenedKey(HKEY root, std::u16string_view path) {
    if (RegOpenKeyExW(root, ToWideString(path).c_str(), 0, kAccess, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenedKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool Win32Registry::OpenKey(std::u16string_view key) { return static_cast<bool>(OpenedKey(root_, key)); }

bool Win32Registry::CreateKey(std::u16string_view key) {
  HKEY created = nullptr;
  if (RegCreateKeyExW(root_, ToWideString(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &created,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(created);
  return true;
}

bool Win32Registry::DeleteKey(std::u16string_view key) {
  std::wstring path = ToWideString(key);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return RegDeleteKeyW(root_, path.c_str()) == ERROR_SUCCESS;
}

std::vector<std::u16string> Win32Registry::EnumSubKeys(std::u16string_view key) {
  std::vector<std::u16string> names;
  OpenedKey opened(root_, key);
  if (!opened) return names;
  wchar_t name[261];
  for (DWORD index = 0;; ++index) {
    DWORD length = 261;
    const LONG result = RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;  // a name too long or unreadable: skip it
    names.emplace_back(name, name + length);
  }
  return names;
}

std::optional<RegistryValue> Win32Registry::ReadValue(std::u16string_view key, std::u16string_view name) {
  OpenedKey opened(root_, key);
  if (!opened) return std::nullopt;
  const std::wstring valueName = ToWideString(name);
  RegistryValue value;
  // Read into a buffer of the reported size; retry when the value grew in between.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(opened.get(), valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.data.resize(size);
    const LONG result =
        RegQueryValueExW(opened.get(), valueName.c_str(), nullptr, &type, value.data.data(), &size);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return std::nullopt;
    value.data.resize(size);
    value.type = static_cast<RegistryType>(type);
    return value;
  }
  return std::nullopt;
}

bool Win32Registry::WriteValue(std::u16string_view key, std::u16string_view name, RegistryType type,
                               std::span<const uint8_t> data) {
  OpenedKey opened(root_, key);
  if (!opened) return false;
  return RegSetValueExW(opened.get(), ToWideString(name).c_str(), 0, static_cast<DWORD>(type), data.data(),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(std::u16string_view key, std::u16string_view name) {
  OpenedKey opened(root_, key);
  return opened && RegDeleteValueW(opened.get(), ToWideString(name).c_str()) == ERROR_SUCCESS;
}
