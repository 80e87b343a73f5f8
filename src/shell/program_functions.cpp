#include "shell/program_functions.h"

ProgramFunctionOutcome RunProgramFunction(const ProgramAction& action, std::u16string_view programFolder,
                                          Launcher& launcher) {
  switch (action.refusal) {
    case TargetRefusal::NotWebAddress:
      return ProgramFunctionOutcome::NotWebAddress;
    case TargetRefusal::NetworkPath:
      return ProgramFunctionOutcome::NetworkPath;
    case TargetRefusal::None:
      break;
  }
  // A drive letter mapped to a share is a network path too.
  if (action.kind != ProgramAction::Capture && launcher.IsOnNetworkDrive(action.target))
    return ProgramFunctionOutcome::NetworkPath;
  bool started = false;
  switch (action.kind) {
    case ProgramAction::Capture: {
      // By its full path: a program of that name in the current folder or on the search
      // path is never started in its place. The command line stays as the tool expects it.
      const std::u16string application = std::u16string(programFolder) + std::u16string(kCaptureProgramFile);
      if (programFolder.empty() || !launcher.FileExists(application)) return ProgramFunctionOutcome::CaptureMissing;
      started = launcher.StartProgram(application, action.target);
      break;
    }
    case ProgramAction::PlaySound:
      started = launcher.PlaySoundFile(action.target);
      break;
    case ProgramAction::ShellOpen:
      started = launcher.Open(action.target);
      break;
  }
  return started ? ProgramFunctionOutcome::Started : ProgramFunctionOutcome::Failed;
}
