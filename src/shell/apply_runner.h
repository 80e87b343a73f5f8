#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "device/apply_worker.h"
#include "device/usb_driver.h"
#include "framework/wnd.h"
#include "session/profile_sequence.h"

// Writes profiles into the keyboard for the profile sequence: it owns the device channel,
// the worker thread and the lock the worker holds, and starts the progress window of a
// transfer that shows one. The worker answers the keyboard page (0x703/0x704), which books
// the answer with the sequence.
class CApplyRunner final : public TransferRunner {
 public:
  // `page` receives the answers and owns the progress window.
  explicit CApplyRunner(CWnd* page);
  ~CApplyRunner() override;
  CApplyRunner(const CApplyRunner&) = delete;
  CApplyRunner& operator=(const CApplyRunner&) = delete;

  bool Start(const TransferOrder& order) override;

  // Called before a progress window opens, so the screen shows what is written.
  std::function<void()> beforeProgress;

  CUSBDriver& Driver() { return driver_; }
  void SetDeviceRemoved(bool removed) { deviceRemoved_ = removed; }
  bool DeviceRemoved() const { return deviceRemoved_; }

  // The program ends. Waits a bounded time for a running worker and books its answer.
  // False when the worker is still running: the transfer is abandoned (the keyboard's
  // content becomes unknown) and this object, with the channel and the lock the worker
  // uses, must be left alive for the rest of the process.
  bool FinishAtExit(ProfileSequence* sequence, DWORD waitMilliseconds);

 private:
  bool StartWorker(const ApplyJob& job, HWND progress);

  CWnd* page_;
  CUSBDriver driver_;
  PreciseSleeper sleeper_;
  HANDLE mutex_ = nullptr;
  MacroSlotTable slots_{};
  std::atomic<bool> deviceRemoved_{false};
  // The worker of the transfer under way (or the last one, until the next starts).
  HANDLE worker_ = nullptr;
  uint32_t workerTransfer_ = 0;
};

// True once the program has ended with a worker still writing: the process must then end
// without running the destructors of what that worker uses (ExitProcess).
bool ApplyWorkerLeftRunning();
