#pragma once

#include <string_view>

// What the command-line tail asks of one run. The tail is never split into words: every
// option is a case-sensitive substring test over the whole tail.
struct ClipcamOptions {
  bool run = false;       // false: end at once, without any window
  int captureKind = 3;    // 1 desktop, 2 window, 3 region (region when none is named)
  bool playSound = false; // "-p"
  bool secondFlag = false;  // "-c": recorded, read by nothing
};

ClipcamOptions ParseClipcamCommandLine(std::u16string_view tail);
