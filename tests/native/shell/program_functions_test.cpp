#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program_functions.h"

namespace {

// Records what would have been started instead of starting it.
class FakeLauncher final : public Launcher {
 public:
  std::vector<std::u16string> calls;
  std::vector<std::u16string> files;
  bool succeed = true;

  bool StartProgram(std::u16string_view application, std::u16string_view commandLine) override {
    calls.push_back(u"start " + std::u16string(application) + u" | " + std::u16string(commandLine));
    return succeed;
  }
  bool Open(std::u16string_view target) override {
    calls.push_back(u"open " + std::u16string(target));
    return succeed;
  }
  bool PlaySoundFile(std::u16string_view file) override {
    calls.push_back(u"sound " + std::u16string(file));
    return succeed;
  }
  bool IsOnNetworkDrive(std::u16string_view path) override { return path.starts_with(u"N:"); }
  bool FileExists(std::u16string_view path) override {
    for (const auto& file : files)
      if (file == path) return true;
    return false;
  }
};

constexpr std::u16string_view kFolder = u"C:\\Program Files\\Tavix\\";

TEST(RunProgramFunction, CaptureStartsTheToolBesideTheProgramWithItsUsualCommandLine) {
  FakeLauncher launcher;
  launcher.files = {u"C:\\Program Files\\Tavix\\Clipcam.exe"};
  const ProgramAction action{ProgramAction::Capture, u"Clipcam.exe -t window -p"};
  EXPECT_EQ(RunProgramFunction(action, kFolder, launcher), ProgramFunctionOutcome::Started);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0], u"start C:\\Program Files\\Tavix\\Clipcam.exe | Clipcam.exe -t window -p");
}

TEST(RunProgramFunction, RefusedOrMissingTargetsStartNothing) {
  struct Case {
    ProgramAction action;
    std::u16string_view folder;
    ProgramFunctionOutcome outcome;
  } cases[] = {
      // No capture tool beside the program: none from the current folder or the path either.
      {{ProgramAction::Capture, u"Clipcam.exe -t region -p"}, kFolder, ProgramFunctionOutcome::CaptureMissing},
      {{ProgramAction::Capture, u"Clipcam.exe -t region -p"}, u"", ProgramFunctionOutcome::CaptureMissing},
      {{ProgramAction::ShellOpen, u"cmd.exe", TargetRefusal::NotWebAddress}, kFolder,
       ProgramFunctionOutcome::NotWebAddress},
      {{ProgramAction::ShellOpen, u"\\\\server\\x.exe", TargetRefusal::NetworkPath}, kFolder,
       ProgramFunctionOutcome::NetworkPath},
      {{ProgramAction::PlaySound, u"\\\\server\\x.wav", TargetRefusal::NetworkPath}, kFolder,
       ProgramFunctionOutcome::NetworkPath},
      // A drive letter mapped to a share.
      {{ProgramAction::ShellOpen, u"N:\\tools\\x.exe"}, kFolder, ProgramFunctionOutcome::NetworkPath},
      {{ProgramAction::PlaySound, u"N:\\x.wav"}, kFolder, ProgramFunctionOutcome::NetworkPath},
  };
  for (const Case& c : cases) {
    FakeLauncher launcher;
    EXPECT_EQ(RunProgramFunction(c.action, c.folder, launcher), c.outcome);
    EXPECT_TRUE(launcher.calls.empty());
  }
}

TEST(RunProgramFunction, TargetsGoToTheLauncherAndItsFailureIsReported) {
  FakeLauncher launcher;
  EXPECT_EQ(RunProgramFunction({ProgramAction::ShellOpen, u"https://example.org/"}, kFolder, launcher),
            ProgramFunctionOutcome::Started);
  EXPECT_EQ(RunProgramFunction({ProgramAction::PlaySound, u"C:\\a.wav"}, kFolder, launcher),
            ProgramFunctionOutcome::Started);
  launcher.succeed = false;
  EXPECT_EQ(RunProgramFunction({ProgramAction::ShellOpen, u"C:\\Docs"}, kFolder, launcher),
            ProgramFunctionOutcome::Failed);
  EXPECT_EQ(launcher.calls, (std::vector<std::u16string>{u"open https://example.org/", u"sound C:\\a.wav",
                                                          u"open C:\\Docs"}));
}

}  // namespace
