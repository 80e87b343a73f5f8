#include <gtest/gtest.h>

#include <string>

#include "capture/capture_flow.h"

namespace {

// Records the steps in order; the overlay answers with a picture or none.
class RecordingSteps : public CaptureSteps {
 public:
  explicit RecordingSteps(bool picture, int saveResult = 1) : picture_(picture), saveResult_(saveResult) {}
  std::string log;
  int image = 0;

  void* SelectCaptureImage(int overlayKind) override {
    log += "select" + std::to_string(overlayKind) + " ";
    return picture_ ? &image : nullptr;
  }
  void PlayCaptureSound() override { log += "sound "; }
  int SaveCapturedImage(void* picture) override {
    log += picture == &image ? "save " : "save-other ";
    return saveResult_;
  }

 private:
  bool picture_;
  int saveResult_;
};

ClipcamOptions Options(int kind, bool sound) {
  ClipcamOptions options;
  options.run = true;
  options.captureKind = kind;
  options.playSound = sound;
  return options;
}

TEST(CaptureAndSave, MapsKindsAndPlaysTheSoundBeforeSaving) {
  struct Case {
    int kind;
    bool sound;
    bool picture;
    int saveResult;
    const char* log;
    int result;
  } cases[] = {
      {1, true, true, 1, "select0 sound save ", 1},
      {2, false, true, 1, "select1 save ", 1},
      {3, true, true, 0, "select2 sound save ", 0},  // file dialog cancelled
      {3, true, false, 1, "select2 ", 1},            // overlay cancelled: no sound, no dialog
      {0, true, true, 1, "", 0},
      {4, true, true, 1, "", 0},
  };
  for (const Case& c : cases) {
    RecordingSteps steps(c.picture, c.saveResult);
    EXPECT_EQ(CaptureAndSave(Options(c.kind, c.sound), steps), c.result) << c.kind;
    EXPECT_EQ(steps.log, c.log) << c.kind;
  }
}

}  // namespace
