#pragma once

#include <windows.h>

#include "layout/scale.h"
#include "layout/text_layout.h"

// The DPI of the monitor a window is on where the system tells it (Windows 10 1607 and
// later); the system DPI before that.
int SystemDpiForWindow(HWND window);

// A window's scale with the Win32 forms of scaled layout values: windows hand every layout
// rectangle, outline and font height through one of these, never through their own sums.
class CDpiScale : public Scale {
 public:
  CDpiScale() = default;
  explicit CDpiScale(const Scale& scale) : Scale(scale) {}
  using Scale::operator();

  RECT ToRECT(const Rect& rect) const;
  HRGN CreateRegion(const Quad& outline) const;
  // height as CreateFontW takes it, at 100 % (negative: the characters' height).
  HFONT MakeFont(int height, int weight, const wchar_t* face, BYTE charset = DEFAULT_CHARSET,
                   BYTE quality = DEFAULT_QUALITY, BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE) const;
  HFONT MakeFont(const FontRequest& font) const {
    return MakeFont(font.height, font.weight, font.face, DEFAULT_CHARSET, font.quality, font.pitchAndFamily);
  }
};
