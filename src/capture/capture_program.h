#pragma once

#include "capture/capture_flow.h"
#include "capture/command_line.h"
#include "framework/app.h"
#include "capture/capture_ids.h"
#include "framework/dialog.h"

// Plays the capture sound (WAVE resource 4002 of the program) without waiting for it.
using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR sound, HMODULE module, DWORD flags);
bool PlayCaptureSoundResource(PlaySoundFunction play);

// The program's steps: the overlay, the sound and the save dialog.
class ProgramCaptureSteps : public CaptureSteps {
 public:
  void* SelectCaptureImage(int overlayKind) override;
  void PlayCaptureSound() override;
  int SaveCapturedImage(void* image) override;
};

// The host: never visible, it gives the capture a message loop once start-up is over.
class CClipcamDlg : public CDialog {
 public:
  CClipcamDlg(const ClipcamOptions& options, CaptureSteps& steps);
  int CaptureAndSave();

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsOwnMessage(UINT message) const override { return message == WM_CLIPCAM_START; }

 private:
  const ClipcamOptions& options_;
  CaptureSteps& steps_;
  HICON icon_ = nullptr;
};

class CClipcamApp : public CWinApp {
 public:
  explicit CClipcamApp(const wchar_t* commandTail);
  bool InitInstance() override;

  int m_captureKind = 3;  // region unless the command line names another kind
  bool m_playSound = false;
  bool m_secondFlag = false;

 private:
  std::wstring tail_;
};
