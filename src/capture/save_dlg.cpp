#include "capture/save_dlg.h"

#include "capture/capture_geometry.h"
#include "capture/capture_ids.h"
#include "controls/skin_picture.h"
#include "layout/resource_ids.h"

namespace {
RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A bar picture of the set drawn for the scale, brought to the bar's size when the set was
// drawn for a larger scale.
HBITMAP LoadBarPicture(int resource, const OverlayMetrics& metrics) {
  HBITMAP picture = ::LoadBitmapW(::GetModuleHandleW(nullptr),
                                  MAKEINTRESOURCEW(PictureSetResource(resource, metrics.pictureSet)));
  BITMAP facts{};
  if (picture == nullptr || ::GetObjectW(picture, sizeof facts, &facts) == 0) return picture;
  if (facts.bmWidth == metrics.bar.width && facts.bmHeight == metrics.bar.height) return picture;
  HBITMAP resized = ResampleBitmap(picture, metrics.bar.width, metrics.bar.height);
  if (resized == nullptr) return picture;
  ::DeleteObject(picture);
  return resized;
}
}  // namespace

SaveBarCaptions SaveBarCaptionsFor(LANGID systemDefaultLanguage) {
  if (systemDefaultLanguage == 0x0804) return {L"\u4FDD\u5B58", L"\u53D6\u6D88"};
  return {L"Save", L"Cancel"};
}

CSaveDlg::CSaveDlg(CWnd* owner) : CDialog(IDD_CAPTURE_SAVE_BAR, owner) {}

CSaveDlg::~CSaveDlg() = default;

bool CSaveDlg::OnInitDialog() {
  SetWindowText(L"Clipcam Save");
  metrics_ = OverlayMetrics::At(GetScale());
  normal_.Attach(LoadBarPicture(kConfirmationBarNormalBitmap, metrics_));
  highlighted_.Attach(LoadBarPicture(kConfirmationBarHighlightBitmap, metrics_));
  // A tool window: the bar never gets a taskbar button.
  ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_x, m_y, metrics_.bar.width, metrics_.bar.height, SWP_SHOWWINDOW);
  const SaveBarCaptions captions = SaveBarCaptionsFor(::GetSystemDefaultLangID());
  SetUpButton(save_, ToRect(metrics_.saveButton), captions.save);
  SetUpButton(cancel_, ToRect(metrics_.cancelButton), captions.cancel);
  return true;
}

void CSaveDlg::SetUpButton(CGDIBitmapBtn& button, const RECT& rect, const wchar_t* caption) {
  button.Create(rect, this, 0);
  button.SetBitmaps(normal_, highlighted_, highlighted_, nullptr, rect.left, rect.top, rect.right, rect.bottom);
  button.m_hoverColour = RGB(78, 161, 177);
  button.m_normalColour = RGB(159, 165, 176);
  button.m_pressedColour = RGB(78, 161, 177);
  button.SetCaption(caption, 0, 0);
}

bool CSaveDlg::OnCommand(WPARAM, LPARAM lParam) {
  // Both buttons carry id 0: told apart by their windows.
  const HWND from = reinterpret_cast<HWND>(lParam);
  if (from != nullptr && from == save_.m_hWnd) {
    OnOK();
    return true;
  }
  if (from != nullptr && from == cancel_.m_hWnd) {
    OnCancel();
    return true;
  }
  return false;
}

LRESULT CSaveDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      CMemoryDC picture(dc);
      CSelectObject select(picture, normal_);
      ::BitBlt(dc, 0, 0, metrics_.bar.width, metrics_.bar.height, picture, 0, 0, SRCCOPY);
      return 0;
    }
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
