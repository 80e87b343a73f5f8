#include "dialogs/skin_text.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "framework/wnd.h"

namespace {

// The face GDI picks for the dialog font, for systems whose GDI+ knows no generic
// sans-serif family (it then knows no "MS Shell Dlg" either).
const Gdiplus::FontFamily* MappedDialogFamily() {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HFONT font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"MS Shell Dlg");
  HGDIOBJ previous = ::SelectObject(dc, font);
  wchar_t face[LF_FACESIZE]{};
  ::GetTextFaceW(dc, LF_FACESIZE, face);
  ::SelectObject(dc, previous);
  ::DeleteObject(font);
  ::DeleteDC(dc);
  auto* family = new Gdiplus::FontFamily(face);
  if (family->GetLastStatus() == Gdiplus::Ok) return family;
  delete family;
  return nullptr;
}

// The generic family is looked up once and kept for the rest of the run (never freed:
// it must outlive every drawing, and GDI+ may be shut down before static destructors).
const Gdiplus::FontFamily* GenericSansSerif() {
  static const Gdiplus::FontFamily* family = [] {
    const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
    if (generic != nullptr && generic->GetLastStatus() == Gdiplus::Ok) return generic;
    return MappedDialogFamily();
  }();
  return family;
}

}  // namespace

namespace {

// The named family where GDI+ knows it, else the generic sans-serif one; size in unit.
std::unique_ptr<Gdiplus::Font> MakeSkinFont(float size, Gdiplus::Unit unit, const wchar_t* familyName) {
  std::unique_ptr<Gdiplus::FontFamily> named;
  const Gdiplus::FontFamily* family = GenericSansSerif();
  if (familyName != nullptr) {
    named = std::make_unique<Gdiplus::FontFamily>(familyName);
    if (named->GetLastStatus() == Gdiplus::Ok) family = named.get();
  }
  if (family == nullptr) return nullptr;
  auto font = std::make_unique<Gdiplus::Font>(family, size, Gdiplus::FontStyleRegular, unit);
  if (font->GetLastStatus() != Gdiplus::Ok && GenericSansSerif() != nullptr) {
    font = std::make_unique<Gdiplus::Font>(GenericSansSerif(), size, Gdiplus::FontStyleRegular, unit);
  }
  if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return font;
}

void DrawTextInLayout(HDC dc, const wchar_t* text, int alignment, unsigned colour, const Gdiplus::RectF& layout,
                      float size, Gdiplus::Unit unit, const wchar_t* familyName) {
  if (dc == nullptr || text == nullptr) return;
  const std::unique_ptr<Gdiplus::Font> font = MakeSkinFont(size, unit, familyName);
  if (!font) return;
  Gdiplus::Graphics graphics(dc);
  Gdiplus::StringFormat format;
  format.SetAlignment(alignment == 1   ? Gdiplus::StringAlignmentCenter
                      : alignment == 2 ? Gdiplus::StringAlignmentFar
                                       : Gdiplus::StringAlignmentNear);
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics.DrawString(text, -1, font.get(), layout, &format, &brush);
}

}  // namespace

bool MeasureSkinText(HDC dc, const wchar_t* text, float width, float points, float& neededWidth, float& neededHeight,
                     bool& whole, const wchar_t* familyName) {
  if (dc == nullptr || text == nullptr) return false;
  const std::unique_ptr<Gdiplus::Font> font = MakeSkinFont(points, Gdiplus::UnitPoint, familyName);
  if (!font) return false;
  Gdiplus::Graphics graphics(dc);
  Gdiplus::StringFormat format;
  Gdiplus::RectF bounds;
  INT fitted = 0;
  INT lines = 0;
  // Unlimited height: the height the wrapped lines need; a word wider than the width is
  // broken inside, which the caller sees as a width at the limit and judges by whole.
  const Gdiplus::RectF layout(0, 0, width, 100000.0f);
  if (graphics.MeasureString(text, -1, font.get(), layout, &format, &bounds, &fitted, &lines) != Gdiplus::Ok) return false;
  neededWidth = bounds.Width;
  neededHeight = bounds.Height;
  whole = fitted == static_cast<INT>(wcslen(text));
  return true;
}

void DrawSkinText(HDC dc, const wchar_t* text, int alignment, unsigned colour, float x, float y, float width,
                  float height, float points, const wchar_t* familyName) {
  DrawTextInLayout(dc, text, alignment, colour, Gdiplus::RectF(x, y, width, height), points, Gdiplus::UnitPoint,
                   familyName);
}

void DrawSkinText(HDC dc, const Scale& scale, const wchar_t* text, int alignment, unsigned colour, const Rect& rect,
                  float points, const wchar_t* familyName) {
  const Rect at = scale(rect);
  // A point is 1/72 inch; the window's DPI turns it into pixels (at 96: 4/3 pixel).
  const float pixels = points * static_cast<float>(scale.Dpi()) / 72.0f;
  DrawTextInLayout(dc, text, alignment, colour,
                   Gdiplus::RectF(static_cast<float>(at.left), static_cast<float>(at.top),
                                  static_cast<float>(at.Width()), static_cast<float>(at.Height())),
                   pixels, Gdiplus::UnitPixel, familyName);
}

void BeginDragMove(HWND window, LPARAM point) {
  // The non-client press carries screen coordinates.
  POINT at = PointFromLParam(point);
  ::ClientToScreen(window, &at);
  ::PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}
