#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/app.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

// A library placed in the current folder or on the search path, where another user may put
// one, is not loaded once the program has restricted the search. The restriction is for the
// whole process, so this test has a program of its own.
TEST(LibrarySearch, NeitherTheCurrentFolderNorThePathIsSearched) {
  const fs::path library = TAVIX_PROBE_LIBRARY;
  ASSERT_TRUE(fs::exists(library)) << library;
  const fs::path current = test::TempFolder(L"tavix_library_current");
  const fs::path onPath = test::TempFolder(L"tavix_library_path");
  for (const fs::path& folder : {current, onPath}) fs::create_directories(folder);
  fs::copy_file(library, current / L"tavix_planted_current.dll", fs::copy_options::overwrite_existing);
  fs::copy_file(library, onPath / L"tavix_planted_path.dll", fs::copy_options::overwrite_existing);
  ASSERT_TRUE(::SetCurrentDirectoryW(current.c_str()));
  wchar_t path[32768] = {};
  ::GetEnvironmentVariableW(L"PATH", path, static_cast<DWORD>(std::size(path)));
  ASSERT_TRUE(::SetEnvironmentVariableW(L"PATH", (onPath.wstring() + L";" + path).c_str()));

  // Without the restriction both would load: the test sees what it claims to.
  for (const wchar_t* name : {L"tavix_planted_current.dll", L"tavix_planted_path.dll"}) {
    HMODULE module = ::LoadLibraryW(name);
    EXPECT_NE(module, nullptr) << name;
    if (module != nullptr) ::FreeLibrary(module);
  }

  RestrictLibrarySearch();
  for (const wchar_t* name : {L"tavix_planted_current.dll", L"tavix_planted_path.dll"}) {
    HMODULE module = ::LoadLibraryW(name);
    EXPECT_EQ(module, nullptr) << name;
    if (module != nullptr) ::FreeLibrary(module);
  }
  // The system folder still is.
  HMODULE system = ::LoadLibraryW(L"version.dll");
  EXPECT_NE(system, nullptr);
  if (system != nullptr) ::FreeLibrary(system);
}

}  // namespace
