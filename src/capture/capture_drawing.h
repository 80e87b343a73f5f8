#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "framework/gdi.h"

// Drawing on the overlay and in the magnifier.

enum class OutlineShape { Rectangle };

// "WxH" in white on black beside or inside the rectangle, in the context's font; with
// useCursor, the cursor's position instead of the rectangle's size. The box is what it
// covers.
struct SizeLabel {
  std::u16string text;
  RECT box{};
};
SizeLabel MeasureSizeLabel(HDC dc, bool useCursor, RECT rect);
void DrawSizeLabel(HDC dc, const SizeLabel& label);
void DrawSizeLabel(HDC dc, bool useCursor, RECT rect);

// A rectangle just inside the selection, `widthFactor` border widths wide, with the size
// label when asked. Measured apart from drawing, so that a painter can leave out of its
// background exactly what the outline covers.
struct OutlineFigure {
  std::array<RECT, 4> bands{};
  bool hasLabel = false;
  SizeLabel label;
};
OutlineFigure MeasureOutline(HDC dc, bool label, int widthFactor, RECT rect);
void DrawOutline(HDC dc, const OutlineFigure& figure, COLORREF colour);
void DrawOutline(HDC dc, bool label, OutlineShape shape, int widthFactor, COLORREF colour, RECT rect);
// Two lines through (x, y) across the whole area, or two inverted bands `thickness` wide.
void DrawCrossLines(HDC dc, bool label, int thickness, bool invert, COLORREF colour, int x, int y, int width,
                    int height);
// The size label's font: the system font at this size (average character width and cell
// height), or null when the system font has that size already (contexts start with it, so
// it is kept). The system font may follow the system's scale in height only.
HFONT MakeSizeLabelFont(SIZE size);
// A device-dependent copy of a bitmap (same size, planes and depth); null when it cannot be made.
HBITMAP CopyBitmap(HBITMAP bitmap);

// The screen's top-left width x height pixels as they are now, read back in strips; null
// when nothing could be copied.
HBITMAP CopyScreen(int width, int height);
