#include "dialogs/msg_box.h"

#include "controls/skin_picture.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/skin_text.h"
#include "framework/app.h"
#include "i18n/text_table.h"
#include "layout/dialog_layout.h"

namespace {

constexpr RECT kCloseRect{301, 0, 329, 25};
constexpr RECT kOkRect{241, 128, 305, 158};

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

CMsgBox::CMsgBox(CWnd* parent) : CDialog(IDD_MESSAGE_BOX, parent) {}

bool CMsgBox::OnInitDialog() {
  SetWindowText(L"Info Box");
  const std::wstring folder = skinFolder_.empty() ? ProgramFolder() + L"skins\\messagebox\\" : skinFolder_;
  int width = 0;
  int height = 0;
  int ignoredWidth = 0;
  int ignoredHeight = 0;
  LoadPictureFile((folder + L"Message_Normal.bmp").c_str(), normal_, width, height);
  LoadPictureFile((folder + L"Message_Down.bmp").c_str(), down_, ignoredWidth, ignoredHeight);
  LoadPictureFile((folder + L"Message_Over.bmp").c_str(), over_, ignoredWidth, ignoredHeight);

  if (normal_) CenterOver(nullptr, width, height);

  close_.Create(kCloseRect, this, IDCANCEL);
  close_.SetBitmaps(normal_, over_, down_, normal_, kCloseRect.left, kCloseRect.top, kCloseRect.right,
                    kCloseRect.bottom);
  ok_.Create(kOkRect, this, IDOK);
  ok_.SetBitmaps(normal_, over_, down_, normal_, kOkRect.left, kOkRect.top, kOkRect.right, kOkRect.bottom);
  ok_.m_captionFont = kMessageBoxOkCaption.font;
  ok_.SetCaption(Wide(GetText(kMessageBoxOkCaption.caption)), 0, 0);
  ok_.Invalidate();
  return true;
}

LRESULT CMsgBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      PaintPicture(dc, normal_);
      DrawSkinText(dc, message_.c_str(), 0, m_textColour, kMessageBoxText.left, kMessageBoxText.top,
                   kMessageBoxText.Width(), kMessageBoxText.Height(), kMessageBoxTextPoints);
      DrawSkinText(dc, L"Info", 0, m_textColour, 10, 7, 100, 20, 8);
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
