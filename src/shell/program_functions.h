#pragma once

#include <string>
#include <string_view>

#include "session/launcher.h"
#include "shell/shell_rules.h"

enum class ProgramFunctionOutcome {
  Started,
  Failed,          // the system would not start it
  NotWebAddress,   // refused: see TargetRefusal
  NetworkPath,     // refused: see TargetRefusal
  CaptureMissing,  // the capture tool is not in the program folder: nothing was started
};

// The capture tool, always the one beside the program.
inline constexpr std::u16string_view kCaptureProgramFile = u"Clipcam.exe";

// Carries out a decoded program function. `programFolder` ends with a backslash.
ProgramFunctionOutcome RunProgramFunction(const ProgramAction& action, std::u16string_view programFolder,
                                          Launcher& launcher);
