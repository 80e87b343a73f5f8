#include "model/memory_registry.h"

std::u16string MemoryRegistry::Fold(std::u16string_view path) {
  std::u16string folded(path);
  while (!folded.empty() && folded.back() == u'\\') folded.pop_back();
  for (auto& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}

bool MemoryRegistry::OpenKey(std::u16string_view key) {
  std::lock_guard lock(mutex_);
  return keys_.count(Fold(key)) != 0;
}

bool MemoryRegistry::CreateKey(std::u16string_view key) {
  std::lock_guard lock(mutex_);
  if (failWrites_) return false;
  std::u16string path(key);
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  if (path.empty()) return false;
  // Create every level, as RegCreateKeyEx does.
  for (std::size_t end = 0; end != std::u16string::npos;) {
    end = path.find(u'\\', end + 1);
    const std::u16string part = path.substr(0, end);
    auto [it, inserted] = keys_.try_emplace(Fold(part));
    if (inserted) it->second.name = part.substr(part.rfind(u'\\') == std::u16string::npos ? 0 : part.rfind(u'\\') + 1);
  }
  return true;
}

bool MemoryRegistry::DeleteKey(std::u16string_view key) {
  std::lock_guard lock(mutex_);
  if (failWrites_) return false;
  const auto folded = Fold(key);
  auto it = keys_.find(folded);
  if (it == keys_.end()) return false;
  const auto prefix = folded + u'\\';
  auto next = std::next(it);
  if (next != keys_.end() && next->first.compare(0, prefix.size(), prefix) == 0) return false;
  keys_.erase(it);
  return true;
}

std::vector<std::u16string> MemoryRegistry::EnumSubKeys(std::u16string_view key) {
  std::lock_guard lock(mutex_);
  std::vector<std::u16string> names;
  const auto folded = Fold(key);
  if (keys_.count(folded) == 0) return names;
  const auto prefix = folded + u'\\';
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    if (it->first.find(u'\\', prefix.size()) == std::u16string::npos) names.push_back(it->second.name);
  }
  return names;
}

std::optional<RegistryValue> MemoryRegistry::ReadValue(std::u16string_view key, std::u16string_view name) {
  std::lock_guard lock(mutex_);
  auto it = keys_.find(Fold(key));
  if (it == keys_.end()) return std::nullopt;
  auto value = it->second.values.find(Fold(name));
  if (value == it->second.values.end()) return std::nullopt;
  return value->second;
}

bool MemoryRegistry::WriteValue(std::u16string_view key, std::u16string_view name, RegistryType type,
                                std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  if (failWrites_) return false;
  auto it = keys_.find(Fold(key));
  if (it == keys_.end()) return false;
  it->second.values[Fold(name)] = RegistryValue{type, std::vector<uint8_t>(data.begin(), data.end())};
  ++writeCount_;
  return true;
}

bool MemoryRegistry::DeleteValue(std::u16string_view key, std::u16string_view name) {
  std::lock_guard lock(mutex_);
  if (failWrites_) return false;
  auto it = keys_.find(Fold(key));
  return it != keys_.end() && it->second.values.erase(Fold(name)) != 0;
}
