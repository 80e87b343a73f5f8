#pragma once

#include "capture/command_line.h"

// The steps of one capture, given by the program (the overlay, the sound, the save dialog)
// or by a test.
class CaptureSteps {
 public:
  virtual ~CaptureSteps() = default;
  // Overlay kind 0 desktop, 1 window, 2 region; the picture, or null when there is none.
  virtual void* SelectCaptureImage(int overlayKind) = 0;
  virtual void PlayCaptureSound() = 0;
  // 0 when the user cancelled the file dialog, else 1.
  virtual int SaveCapturedImage(void* image) = 0;
};

// One capture: 0 for an unknown kind or a cancelled file dialog, 1 otherwise (also when
// the overlay was cancelled or the selection was empty).
int CaptureAndSave(const ClipcamOptions& options, CaptureSteps& steps);
