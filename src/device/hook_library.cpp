#include "device/hook_library.h"

#include <cstdint>

namespace {

template <typename Entry>
Entry Find(HMODULE module, const char* name) {
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

bool HookLibrary::Bind(const wchar_t* libraryName) {
  if (!module_) module_ = LoadLibraryW(libraryName);
  if (!module_) return false;
  installHook_ = Find<IntIntEntry>(module_, "InstallHook");
  removeHook_ = Find<VoidEntry>(module_, "RemoveHook");
  setHookStatus_ = Find<IntIntEntry>(module_, "SetHookStatus");
  setFilterKey_ = Find<IntEntry>(module_, "SetFilterKey");
  setParentWindow_ = Find<WindowEntry>(module_, "SetParentWindow");
  isHooked_ = Find<VoidEntry>(module_, "IsHooked");
  setHookMove_ = GetProcAddress(module_, "SetHookMove");
  setDebug_ = GetProcAddress(module_, "SetDebug");
  return IsBound();
}

bool HookLibrary::IsBound() const {
  return module_ && installHook_ && removeHook_ && setHookStatus_ && setParentWindow_;
}

void HookLibrary::InstallHook() {
  if (installHook_) installHook_(1, 0);
}
void HookLibrary::RemoveHook() {
  if (removeHook_) removeHook_();
}
void HookLibrary::SetHookStatus(bool on) {
  if (setHookStatus_) setHookStatus_(on ? 1 : 0, 0);
}
void HookLibrary::SetFilterKey() {
  if (setFilterKey_) setFilterKey_(1);
}
void HookLibrary::SetParentWindow(HWND window) {
  if (setParentWindow_) setParentWindow_(static_cast<int>(reinterpret_cast<intptr_t>(window)));
}
bool HookLibrary::IsHooked() { return isHooked_ && (isHooked_() & 1) != 0; }

void HookLibrary::StartCapture(HWND window) {
  InstallHook();
  SetParentWindow(window);
  SetFilterKey();
  SetHookStatus(true);
}

void HookLibrary::StopCapture(bool removeHook) {
  SetHookStatus(false);
  if (removeHook) RemoveHook();
}

HookLibrary& TheHookLibrary() {
  static HookLibrary library;
  return library;
}
