#include "dialogs/msg_box.h"

#include "controls/skin_picture.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/skin_text.h"
#include "framework/app.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"
#include "layout/dialog_layout.h"

CMsgBox::CMsgBox(CWnd* parent) : CDialog(IDD_MESSAGE_BOX, parent) {}

void CMsgBox::LoadSkins(int& width, int& height) {
  const CDpiScale scale = GetScale();
  int ignoredWidth = 0;
  int ignoredHeight = 0;
  if (skinFolder_.empty()) {
    LoadSkinPictures(ProgramFolder(), kMessageBoxSkins, scale, normal_, down_, over_, width, height);
  } else {
    LoadPictureFile((skinFolder_ + L"Message_Normal.bmp").c_str(), normal_, width, height);
    LoadPictureFile((skinFolder_ + L"Message_Down.bmp").c_str(), down_, ignoredWidth, ignoredHeight);
    LoadPictureFile((skinFolder_ + L"Message_Over.bmp").c_str(), over_, ignoredWidth, ignoredHeight);
  }
}

void CMsgBox::PlaceButtons() {
  const CDpiScale scale = GetScale();
  const RECT closeRect = scale.ToRECT(kMessageBoxClose);
  close_.MoveWindow(closeRect, false);
  close_.SetBitmaps(normal_, over_, down_, normal_, closeRect.left, closeRect.top, closeRect.right, closeRect.bottom);
  const RECT okRect = scale.ToRECT(kMessageBoxOk);
  ok_.MoveWindow(okRect, false);
  ok_.SetBitmaps(normal_, over_, down_, normal_, okRect.left, okRect.top, okRect.right, okRect.bottom);
  close_.Invalidate();
  ok_.Invalidate();
}

void CMsgBox::OnScaleChanged() {
  int width = 0;
  int height = 0;
  LoadSkins(width, height);
  PlaceButtons();
  Invalidate(false);
}

bool CMsgBox::OnInitDialog() {
  SetWindowText(L"Info Box");
  const CDpiScale scale = GetScale();
  int width = 0;
  int height = 0;
  LoadSkins(width, height);
  if (normal_) CenterOver(nullptr, width, height);

  close_.Create(scale.ToRECT(kMessageBoxClose), this, IDCANCEL);
  ok_.Create(scale.ToRECT(kMessageBoxOk), this, IDOK);
  close_.SetAccessibleNameId(StringId::str_acc_close);
  PlaceButtons();
  ok_.m_captionFont = kMessageBoxOkCaption.font;
  ok_.SetCaption(AsWideChars(GetText(kMessageBoxOkCaption.caption)), 0, 0);
  return true;
}

LRESULT CMsgBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      PaintPicture(dc, normal_);
      const CDpiScale scale = GetScale();
      DrawSkinText(dc, scale, message_.c_str(), 0, m_textColour, kMessageBoxText, kMessageBoxTextPoints);
      DrawSkinText(dc, scale, L"Info", 0, m_textColour, kMessageBoxTitle, kMessageBoxTextPoints);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_HELP:
      return TRUE;
    case WM_LBUTTONDOWN:
      BeginDragMove(m_hWnd, lParam);
      return Default();
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

namespace {
HWND g_boxOwner = nullptr;

// The window a box belongs to: the program's main window, or the dialog the user works in
// above it (the key setting dialog, say), so that nothing behind the box takes a click.
CWnd* BoxOwner() {
  if (g_boxOwner == nullptr || !::IsWindow(g_boxOwner)) return nullptr;
  HWND owner = g_boxOwner;
  HWND popup = ::GetLastActivePopup(g_boxOwner);
  if (popup != nullptr && popup != owner && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup) &&
      CWnd::FromHandle(popup) != nullptr) {
    owner = popup;
  }
  return CWnd::FromHandle(owner);
}
}  // namespace

void SetMessageBoxOwner(HWND mainWindow) { g_boxOwner = mainWindow; }

int ShowMessageBox(const wchar_t* text) {
  CMsgBox box(BoxOwner());
  box.SetMessageText(text);
  return static_cast<int>(box.DoModal());
}

int ShowMessageBox(const wchar_t* text, int unused) {
  (void)unused;
  return ShowMessageBox(text);
}
