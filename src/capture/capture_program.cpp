#include "capture/capture_program.h"

#include <commctrl.h>
#include <mmsystem.h>

#include "capture/capture_ids.h"
#include "capture/image_saving.h"
#include "capture/win_capture.h"
#include "layout/resource_ids.h"

bool PlayCaptureSoundResource(PlaySoundFunction play) {
  return play(MAKEINTRESOURCEW(kCaptureSoundResource), ::GetModuleHandleW(nullptr),
              SND_RESOURCE | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

void* ProgramCaptureSteps::SelectCaptureImage(int overlayKind) { return ::SelectCaptureImage(overlayKind); }

void ProgramCaptureSteps::PlayCaptureSound() { PlayCaptureSoundResource(&::PlaySoundW); }

int ProgramCaptureSteps::SaveCapturedImage(void* image) { return ::SaveCapturedImage(static_cast<HBITMAP>(image)); }

CClipcamDlg::CClipcamDlg(const ClipcamOptions& options, CaptureSteps& steps)
    : CDialog(IDD_CLIPCAM_HOST), options_(options), steps_(steps) {}

int CClipcamDlg::CaptureAndSave() { return ::CaptureAndSave(options_, steps_); }

bool CClipcamDlg::OnInitDialog() {
  SetWindowText(L"Clipcam");
  icon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kClipcamIconResource));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  PostMessage(WM_CLIPCAM_START);
  return true;
}

LRESULT CClipcamDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      // The dialog's loop runs, but the host never shows.
      reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
      break;
    case WM_CLIPCAM_START:
      CaptureAndSave();
      PostMessage(WM_CLOSE);
      return 1;
    case WM_CLOSE:
      EndDialog(IDCANCEL);
      return 0;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

CClipcamApp::CClipcamApp(const wchar_t* commandTail) : tail_(commandTail != nullptr ? commandTail : L"") {}

bool CClipcamApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (tail_.empty()) return false;
  const ClipcamOptions options = ParseClipcamCommandLine(std::u16string(tail_.begin(), tail_.end()));
  if (!options.run) return false;
  m_captureKind = options.captureKind;
  m_playSound = options.playSound;
  m_secondFlag = options.secondFlag;
  ProgramCaptureSteps steps;
  CClipcamDlg host(options, steps);
  host.DoModal();
  // The capture is over: no further message loop.
  return false;
}
