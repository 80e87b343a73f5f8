#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kvdrvx_control.h"

// The tests' side of the simulated keyboard: its own control codes, which the programs
// never use.
class SimulatedKeyboard {
 public:
  SimulatedKeyboard() {
    handle_ = CreateFileW(L"\\\\.\\kvdrvx", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  }
  ~SimulatedKeyboard() {
    if (Available()) CloseHandle(handle_);
  }
  SimulatedKeyboard(const SimulatedKeyboard&) = delete;
  SimulatedKeyboard& operator=(const SimulatedKeyboard&) = delete;

  bool Available() const { return handle_ != INVALID_HANDLE_VALUE; }

  bool Clear() { return Control(KVDRVX_CLEAR, nullptr, 0, nullptr, 0); }
  bool FailNext(uint32_t frames) { return Control(KVDRVX_FAIL_NEXT, &frames, 4, nullptr, 0); }
  bool SetRemoved(bool removed) {
    uint32_t value = removed ? 1 : 0;
    return Control(KVDRVX_SET_REMOVED, &value, 4, nullptr, 0);
  }
  bool QueueEvents(std::span<const uint32_t> words) {
    return Control(KVDRVX_QUEUE_EVENTS, const_cast<uint32_t*>(words.data()), static_cast<DWORD>(words.size_bytes()),
                   nullptr, 0);
  }
  std::optional<KvState> State() {
    KvState state{};
    if (!Control(KVDRVX_GET_STATE, nullptr, 0, &state, sizeof state)) return std::nullopt;
    return state;
  }
  std::vector<KvRecord> Records() {
    std::vector<KvRecord> records;
    auto page = std::make_unique<KvRecordPage>();
    for (uint32_t first = 0;;) {
      if (!Control(KVDRVX_GET_RECORD, &first, 4, page.get(), sizeof(KvRecordPage))) break;
      records.insert(records.end(), page->records, page->records + page->count);
      first += page->count;
      if (page->count == 0 || first >= page->total) break;
    }
    return records;
  }
  // Records of frames sent through the write code.
  std::vector<KvRecord> Frames() {
    std::vector<KvRecord> frames;
    for (const KvRecord& record : Records())
      if (record.controlCode == 0x22240C) frames.push_back(record);
    return frames;
  }

 private:
  bool Control(DWORD code, void* input, DWORD inputLength, void* output, DWORD outputLength) {
    if (!Available()) return false;
    DWORD returned = 0;
    return DeviceIoControl(handle_, code, input, inputLength, output, outputLength, &returned, nullptr) != FALSE;
  }
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
