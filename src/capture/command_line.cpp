#include "capture/command_line.h"

namespace {
bool Holds(std::u16string_view tail, std::u16string_view word) { return tail.find(word) != std::u16string_view::npos; }
}  // namespace

ClipcamOptions ParseClipcamCommandLine(std::u16string_view tail) {
  ClipcamOptions options;
  if (tail.empty()) return options;
  if (Holds(tail, u"-t")) {
    // Region wins over window, window over desktop, wherever the words stand.
    if (Holds(tail, u"region")) {
      options.captureKind = 3;
    } else if (Holds(tail, u"window")) {
      options.captureKind = 2;
    } else if (Holds(tail, u"desktop")) {
      options.captureKind = 1;
    } else {
      return options;
    }
  }
  options.playSound = Holds(tail, u"-p");
  options.secondFlag = Holds(tail, u"-c");
  options.run = true;
  return options;
}
