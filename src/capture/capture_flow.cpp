#include "capture/capture_flow.h"

int CaptureAndSave(const ClipcamOptions& options, CaptureSteps& steps) {
  if (options.captureKind < 1 || options.captureKind > 3) return 0;
  void* image = steps.SelectCaptureImage(options.captureKind - 1);
  if (image == nullptr) return 1;
  // Started before the file dialog, so that it plays while the dialog opens.
  if (options.playSound) steps.PlayCaptureSound();
  return steps.SaveCapturedImage(image);
}
