#include "dialogs/skin_text.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "framework/wnd.h"

namespace {

// The generic family is looked up once and kept for the rest of the run.
const Gdiplus::FontFamily* GenericSansSerif() {
  static const Gdiplus::FontFamily* family = Gdiplus::FontFamily::GenericSansSerif();
  return family;
}

}  // namespace

void DrawSkinText(HDC dc, const wchar_t* text, int alignment, unsigned colour, float x, float y, float width,
                  float height, float points, const wchar_t* familyName) {
  if (dc == nullptr || text == nullptr) return;
  Gdiplus::Graphics graphics(dc);
  std::unique_ptr<Gdiplus::FontFamily> named;
  const Gdiplus::FontFamily* family = GenericSansSerif();
  if (familyName != nullptr) {
    named = std::make_unique<Gdiplus::FontFamily>(familyName);
    if (named->GetLastStatus() == Gdiplus::Ok) family = named.get();
  }
  std::unique_ptr<Gdiplus::Font> font =
      std::make_unique<Gdiplus::Font>(family, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
  if (font->GetLastStatus() != Gdiplus::Ok) {
    font = std::make_unique<Gdiplus::Font>(GenericSansSerif(), points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
  }
  Gdiplus::StringFormat format;
  format.SetAlignment(alignment == 1   ? Gdiplus::StringAlignmentCenter
                      : alignment == 2 ? Gdiplus::StringAlignmentFar
                                       : Gdiplus::StringAlignmentNear);
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics.DrawString(text, -1, font.get(), Gdiplus::RectF(x, y, width, height), &format, &brush);
}

void BeginDragMove(HWND window, LPARAM point) {
  // The non-client press carries screen coordinates.
  POINT at = PointFromLParam(point);
  ::ClientToScreen(window, &at);
  ::PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}
