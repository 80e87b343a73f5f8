#pragma once

#include "shell/program_functions.h"

// Starts what the user chose at the user's own rights. An elevated program asks the desktop
// shell (the process that runs the desktop, at the user's rights) to start it; where no
// desktop shell offers that (no shell running, or a system such as Wine that has none),
// or when this program is not elevated, it is started directly as before.
class CUserLauncher final : public Launcher {
 public:
  bool StartProgram(std::u16string_view application, std::u16string_view commandLine) override;
  bool Open(std::u16string_view target) override;
  bool PlaySoundFile(std::u16string_view file) override;
  bool FileExists(std::u16string_view path) override;
  bool IsOnNetworkDrive(std::u16string_view path) override;

  // Whether the last start went through the desktop shell (for the tests).
  bool LastStartUnelevated() const { return lastUnelevated_; }

 private:
  bool lastUnelevated_ = false;
};
