#pragma once

#include <windows.h>

#include "framework/gdi.h"

// Drawing on the overlay and in the magnifier.

// Paints into a memory copy of the target's clip box and copies it back in one step when
// it goes, so the screen never shows a half-drawn frame. Printer contexts are drawn
// straight into.
class CMyMemDC : public CDC {
 public:
  explicit CMyMemDC(HDC target);
  ~CMyMemDC() override;
  const RECT& ClipBox() const { return clip_; }

 private:
  HDC target_;
  RECT clip_{};
  bool memory_ = false;
  CBitmap bitmap_;
  HGDIOBJ previous_ = nullptr;
};

enum class OutlineShape { Rectangle };

// A rectangle just inside the selection, `widthFactor` border widths wide, with the size
// label when asked.
void DrawOutline(HDC dc, bool label, OutlineShape shape, int widthFactor, COLORREF colour, RECT rect);
// "WxH" in white on black beside or inside the rectangle, in the context's font; with
// useCursor, the cursor's position instead of the rectangle's size.
void DrawSizeLabel(HDC dc, bool useCursor, RECT rect);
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
