#pragma once

#include <windows.h>

#include <cstdint>

#include "device/frame_channel.h"

// Waits on the performance counter: sleeps most of the time and yields through the last
// millisecond, so the protocol's many short waits do not each overshoot by a timer tick.
class PreciseSleeper final : public Sleeper {
 public:
  void Wait(int milliseconds) override;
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
  void StopEventReader();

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
