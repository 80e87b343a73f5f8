#pragma once

#include "capture/capture_geometry.h"
#include "controls/bitmap_button.h"
#include "framework/dialog.h"

// The small Save/Cancel bar beside the selection: OK for Save, Cancel for Cancel (also
// Enter and Escape, as in any dialog). Drawn at the scale of the screen it is on.
class CSaveDlg : public CDialog {
 public:
  explicit CSaveDlg(CWnd* owner);
  ~CSaveDlg() override;

  int m_x = 0;  // screen position of the top-left corner, set before the run
  int m_y = 0;

  CGDIBitmapBtn& SaveButton() { return save_; }
  CGDIBitmapBtn& CancelButton() { return cancel_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetUpButton(CGDIBitmapBtn& button, const RECT& rect, const wchar_t* caption);

  CGDIBitmapBtn save_{BitmapButtonVariant::Capture};
  CGDIBitmapBtn cancel_{BitmapButtonVariant::Capture};
  OverlayMetrics metrics_;
  CBitmap normal_;
  CBitmap highlighted_;
};

// The captions follow the system's default language (not the user's).
struct SaveBarCaptions {
  const wchar_t* save;
  const wchar_t* cancel;
};
SaveBarCaptions SaveBarCaptionsFor(LANGID systemDefaultLanguage);
