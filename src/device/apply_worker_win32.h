#pragma once

#include <windows.h>

#include "device/apply_worker.h"

inline constexpr UINT kMessageApplyProgress = 0x42B;
inline constexpr UINT kMessageProfileWritten = 0x703;
inline constexpr UINT kMessageWritingFailed = 0x704;

// The worker's reports as posted messages: progress 0x42B and WM_CLOSE to the progress
// window (none when the apply runs without progress), 0x703 or 0x704 to the keyboard
// page with the transfer's id as wParam and its profile as lParam. The worker knows the
// progress window only by its handle, never the dialog object.
class PostingNotifier final : public ApplyNotifier {
 public:
  PostingNotifier(HWND keyboardPage, HWND progressWindow, uint32_t transferId, int profile)
      : page_(keyboardPage), progress_(progressWindow), transferId_(transferId), profile_(profile) {}
  void Progress(int percent) override;
  void Result(bool written) override;
  void CloseProgress() override;
  bool Reported() const { return reported_; }

 private:
  HWND page_;
  HWND progress_;
  uint32_t transferId_;
  int profile_;
  bool reported_ = false;
};

// The keyboard page's unnamed mutex.
class Win32MutexLock final : public ApplyLock {
 public:
  explicit Win32MutexLock(HANDLE mutex) : mutex_(mutex) {}
  void Lock() override { WaitForSingleObject(mutex_, INFINITE); }
  void Unlock() override { ReleaseMutex(mutex_); }

 private:
  HANDLE mutex_;
};

// Starts the worker thread for one apply. The job's channel, sleeper and slot table must
// outlive the thread (the buffers are held by the job); notifier and lock are made here
// from the handles. Returns the thread handle (the caller waits for it before the channel
// goes, then closes it; its exit code is 1 when the profile was written), or null when no
// thread could start; then the progress window is closed and 0x704 is posted, as for any
// failed apply.
HANDLE StartApplyWorker(const ApplyJob& job, HWND keyboardPage, HWND progressWindow, HANDLE pageMutex);
