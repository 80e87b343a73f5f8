#pragma once

#include <windows.h>

#include <cstdint>

#include "device/frame_channel.h"

// The protocol's clock: the performance counter. A wait sleeps on a waitable timer (a
// high-resolution one where the system has it) until shortly before the deadline and
// yields through the rest, so each of the protocol's many short waits ends within
// microseconds of its deadline instead of a timer tick later. How long before is learnt
// from how late the timer has woken. One thread waits on a sleeper at a time.
class PreciseSleeper final : public Sleeper {
 public:
  PreciseSleeper();
  ~PreciseSleeper() override;
  PreciseSleeper(const PreciseSleeper&) = delete;
  PreciseSleeper& operator=(const PreciseSleeper&) = delete;

  int64_t NowMicroseconds() override;
  void WaitUntil(int64_t deadlineMicroseconds) override;
  bool HighResolution() const { return highResolution_; }

 private:
  int64_t frequency_ = 1;
  HANDLE timer_ = nullptr;
  bool highResolution_ = false;
  int64_t wakeEarlyMicroseconds_;
};

// The device channel: the driver's device file, the event semaphore and its reader
// thread, the channel's hidden window and the HID helper library. The channel state is
// one per process, shared by the user-interface thread, the reader and the apply worker.
class CUSBDriver final : public FrameChannel {
 public:
  CUSBDriver();
  ~CUSBDriver() override;

  bool OpenChannel();
  void CloseChannel();
  bool IsOpen() const override;
  bool WriteFrame(const RequestFrame& frame) override;

  // The keyboard page's start-up frames: the query frame and the 0x222410 code.
  bool SendStartupQuery();
  bool SendStartupCode(uint32_t value);

  bool StartEventReader(HWND eventWindow);
  bool OpenHidHandle();
  // Ends the reader thread; the channel closes with it unless a transfer may still be
  // writing through it (the program ends without waiting for that transfer).
  void StopEventReader(bool closeChannel = true);

  HWND Window() const { return window_; }
  HANDLE HidHandle() const { return hidHandle_; }

  static constexpr UINT kEventMessage = 0x7EB;

 private:
  using OpenHidDeviceFunction = HANDLE(__cdecl*)(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);

  PreciseSleeper sleeper_;
  HWND window_ = nullptr;
  HMODULE probeLibrary_ = nullptr;
  OpenHidDeviceFunction openHidDevice_ = nullptr;
  HANDLE hidHandle_ = nullptr;
};

// A handle as it travels in a 32-bit frame field: Windows keeps handle values within 32 bits.
inline uint32_t HandleToFrameField(HANDLE handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}
