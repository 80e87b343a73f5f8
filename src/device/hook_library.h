#pragma once

#include <windows.h>

// The keyboard-hook library, bound by name at start-up and kept loaded until the process
// ends. Entries that could not be bound are skipped by the calls below.
class HookLibrary {
 public:
  static constexpr UINT kKeyEventMessage = 0x40A;

  // Loads "InputTap.dll" from the standard search path and looks up its entries. False
  // when the library is missing or any of InstallHook, RemoveHook, SetHookStatus and
  // SetParentWindow is: start-up then shows "Load InputTap.dll failed" and ends.
  // The name is only ever changed by tests.
  bool Bind(const wchar_t* libraryName = L"InputTap.dll");
  bool IsBound() const;

  void InstallHook();
  void RemoveHook();
  void SetHookStatus(bool on);
  void SetFilterKey();
  void SetParentWindow(HWND window);
  // Bit 0 of the library's answer; false when the entry is missing.
  bool IsHooked();

  // Starts and stops key capture for a window: the usual sequence of calls.
  void StartCapture(HWND window);
  void StopCapture(bool removeHook);

  static constexpr wchar_t kLoadFailedText[] = L"Load InputTap.dll failed";

 private:
  using IntIntEntry = int(__cdecl*)(int, int);
  using IntEntry = int(__cdecl*)(int);
  using VoidEntry = int(__cdecl*)();
  // The window is passed as a 32-bit value, the only form the library knows.
  using WindowEntry = int(__cdecl*)(int);

  HMODULE module_ = nullptr;
  IntIntEntry installHook_ = nullptr;
  VoidEntry removeHook_ = nullptr;
  IntIntEntry setHookStatus_ = nullptr;
  IntEntry setFilterKey_ = nullptr;
  WindowEntry setParentWindow_ = nullptr;
  VoidEntry isHooked_ = nullptr;
  FARPROC setHookMove_ = nullptr;  // looked up, never called
  FARPROC setDebug_ = nullptr;
};

// The program's one binding, made at start-up and kept until the process ends.
HookLibrary& TheHookLibrary();
