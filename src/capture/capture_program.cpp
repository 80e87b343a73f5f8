#include "capture/capture_program.h"
#include "framework/own_messages.h"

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

namespace {

constexpr UINT_PTR kPrepareRestTimer = 1;

// What the overlay does not need: the common controls and GDI+ (for the encoders). They
// are loaded once the overlay is up, so that the frozen screen shows without waiting.
void PrepareRest() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  StartGdiplus();
}

}  // namespace

int ProgramCaptureSteps::SaveCapturedImage(void* image) {
  PrepareRest();
  return ::SaveCapturedImage(static_cast<HBITMAP>(image));
}

CClipcamDlg::CClipcamDlg(const ClipcamOptions& options, CaptureSteps& steps)
    : CDialog(IDD_CLIPCAM_HOST), options_(options), steps_(steps) {}

int CClipcamDlg::CaptureAndSave() { return ::CaptureAndSave(options_, steps_); }

bool CClipcamDlg::OnInitDialog() {
  SetWindowText(L"Clipcam");
  icon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kClipcamIconResource));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  PostOwnMessage(m_hWnd, WM_CLIPCAM_START);
  // No control takes the focus, so the host, which never shows, is not activated either:
  // the overlay is the first window of the capture to become active.
  return false;
}

LRESULT CClipcamDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      // The dialog's loop runs, but the host never shows.
      reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
      break;
    case WM_CLIPCAM_START:
      // A timer comes after the overlay's first paint, in the overlay's own loop.
      SetTimer(kPrepareRestTimer, USER_TIMER_MINIMUM);
      CaptureAndSave();
      PostMessage(WM_CLOSE);
      return 1;
    case WM_TIMER:
      if (wParam != kPrepareRestTimer) break;
      KillTimer(kPrepareRestTimer);
      PrepareRest();
      return 0;
    case WM_CLOSE:
      EndDialog(IDCANCEL);
      return 0;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

CClipcamApp::CClipcamApp(const wchar_t* commandTail)
    : CWinApp(GdiplusStart::OnRequest), tail_(commandTail != nullptr ? commandTail : L"") {}

bool CClipcamApp::InitInstance() {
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
