#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

// The private messages this process has posted and that have not been received yet. Any
// program on the desktop can post a message to our windows, so a message that asks for a
// change is acted on only when it matches one we posted ourselves: the message is a
// wake-up, the ledger holds the request. Each record is taken once; a forged copy that
// arrives first takes the record of the real one, which then finds none: either way the
// request runs exactly once. Shared by the user-interface thread and the threads that post
// to it.
class MessageLedger {
 public:
  struct Entry {
    std::uintptr_t window = 0;
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    friend bool operator<(const Entry& a, const Entry& b) {
      return std::tie(a.window, a.message, a.wParam, a.lParam) < std::tie(b.window, b.message, b.wParam, b.lParam);
    }
  };

  // More records than any window's queue can hold (a message queue takes 10,000): a poster
  // that outruns its window fails as a post to a full queue would.
  static constexpr std::size_t kMostRecords = 16384;

  // False when the ledger is full; nothing is recorded then.
  bool Record(const Entry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (size_ >= kMostRecords) return false;
    ++records_[entry];
    ++size_;
    return true;
  }

  // True once for each Record of an equal entry.
  bool Take(const Entry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = records_.find(entry);
    if (found == records_.end()) return false;
    if (--found->second == 0) records_.erase(found);
    --size_;
    return true;
  }

  // A window that is gone receives nothing more: its records go with it.
  void ForgetWindow(std::uintptr_t window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = records_.lower_bound(Entry{window, 0, 0, INTPTR_MIN});
    while (it != records_.end() && it->first.window == window) {
      size_ -= it->second;
      it = records_.erase(it);
    }
  }

  std::size_t Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return size_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<Entry, std::size_t> records_;
  std::size_t size_ = 0;
};
