#include "dialogs/editor_page.h"

#include "controls/skin_picture.h"
#include "framework/app.h"

HFONT CreateEditorFont(const CDpiScale& scale) { return scale.MakeFont(kCaptionFont); }

void DrawEditorText(HDC dc, const std::wstring& text, const Rect& rect, COLORREF colour, UINT flags,
                    const FontRequest& request) {
  // The scale of the window painted into (the system's for a memory context).
  const CDpiScale scale(Scale(SystemDpiForWindow(::WindowFromDC(dc))));
  CFont font(scale.MakeFont(request));
  CSelectObject useFont(dc, font);
  const int previousMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = ::SetTextColor(dc, colour);
  DrawTextCentredBlock(dc, text.c_str(), static_cast<int>(text.size()), scale.ToRECT(rect), flags);
  ::SetTextColor(dc, previousColour);
  ::SetBkMode(dc, previousMode);
}

void DrawEditorText(HDC dc, const std::wstring& text, const TextPlace& place, COLORREF colour) {
  DrawEditorText(dc, text, place.rect, colour, place.flags, *place.font);
}

std::wstring WideText(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

RECT ToRect(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

CEditorPage::CEditorPage(UINT templateId, CWnd* parent, KeySettingResult& result, const SkinFiles& skins,
                         const wchar_t* windowText)
    : CDialog(templateId, parent), result_(result), skins_(skins), windowText_(windowText) {}

bool CEditorPage::OnInitDialog() {
  SetWindowText(windowText_);
  const std::wstring folder = ProgramFolder();
  auto load = [&](const char* file, CBitmap& target) {
    int width = 0;
    int height = 0;
    LoadSkinPicture(folder, file, GetScale(), target, width, height);
  };
  load(skins_.normal, normal_);
  load(skins_.down, down_);
  load(skins_.over, over_);
  CreateControls();
  return false;
}

LRESULT CEditorPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      PaintPicture(dc, normal_);
      PaintOver(dc);
      return 0;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case 0x708:
      return 0;  // the buttons' hint requests: the dialog shows no hints
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
