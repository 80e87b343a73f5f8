#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// An ordered list of object pointers that can be sorted; it does not own the objects.
template <class T>
class CObList {
 public:
  void AddTail(T* item) { items_.push_back(item); }
  void AddHead(T* item) { items_.insert(items_.begin(), item); }
  std::size_t GetCount() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  T* GetAt(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  void RemoveAt(std::size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void RemoveAll() { items_.clear(); }
  // Stable, so items that compare equal keep the order they were added in.
  template <class Less>
  void Sort(Less less) {
    std::stable_sort(items_.begin(), items_.end(), [&](const T* a, const T* b) { return less(*a, *b); });
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};
