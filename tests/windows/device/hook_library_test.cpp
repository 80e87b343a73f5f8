#include <gtest/gtest.h>

#include <windows.h>

#include "device/hook_library.h"

namespace {

TEST(HookLibrary, BindsTheRealLibrary) {
  HookLibrary hooks;
  ASSERT_TRUE(hooks.Bind());
  EXPECT_TRUE(hooks.IsBound());
  hooks.InstallHook();
  EXPECT_TRUE(hooks.IsHooked());
  hooks.RemoveHook();
  EXPECT_FALSE(hooks.IsHooked());
}

TEST(HookLibrary, StartUpFailsWithoutLibraryOrRequiredEntry) {
  HookLibrary missing;
  EXPECT_FALSE(missing.Bind(L"NoSuchInputTap.dll"));
  EXPECT_FALSE(missing.IsBound());
  missing.InstallHook();  // unbound entries are skipped
  EXPECT_FALSE(missing.IsHooked());

  HookLibrary noRemove;
  EXPECT_FALSE(noRemove.Bind(L"hook_stub_no_remove.dll"));
}

TEST(HookLibrary, MissingOptionalEntriesAreSkipped) {
  HookLibrary hooks;
  ASSERT_TRUE(hooks.Bind(L"hook_stub_optional.dll"));  // no SetFilterKey, IsHooked, SetHookMove, SetDebug
  hooks.StartCapture(reinterpret_cast<HWND>(0x1234));
  hooks.StopCapture(true);
  EXPECT_FALSE(hooks.IsHooked());
  using Calls = int(__cdecl*)();
  const auto calls = reinterpret_cast<Calls>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"hook_stub_optional.dll"), "StubCalls")));
  ASSERT_NE(calls, nullptr);
  // InstallHook, SetParentWindow, SetHookStatus on; SetHookStatus off, RemoveHook.
  EXPECT_EQ(calls(), 5);
}

}  // namespace
