#include "capture/capture_drawing.h"

#include <algorithm>
#include <string>

#include "capture/capture_geometry.h"
#include "i18n/wide_text.h"

namespace {
// The screen is read back in strips of about this size. The read-back's own buffers then
// are small and used again strip after strip; one buffer for the whole screen is fresh
// memory that costs more to fill than the pixels cost to copy.
constexpr int kScreenStripBytes = 256 * 1024;
}  // namespace

OutlineFigure MeasureOutline(HDC dc, bool label, int widthFactor, RECT rect) {
  const Rect clamped = ClampOutline({rect.left, rect.top, rect.right, rect.bottom},
                                         ::GetSystemMetrics(SM_CXFULLSCREEN));
  OutlineFigure figure;
  const auto bands = OutlineBands(clamped, widthFactor * ::GetSystemMetrics(SM_CXBORDER));
  for (size_t i = 0; i < bands.size(); ++i) figure.bands[i] = {bands[i].left, bands[i].top, bands[i].right, bands[i].bottom};
  figure.hasLabel = label;
  if (label) figure.label = MeasureSizeLabel(dc, false, {clamped.left, clamped.top, clamped.right, clamped.bottom});
  return figure;
}

void DrawOutline(HDC dc, const OutlineFigure& figure, COLORREF colour) {
  CBrush brush(::CreateSolidBrush(colour));
  if (!brush) return;
  for (const RECT& band : figure.bands) ::FillRect(dc, &band, brush);
  if (figure.hasLabel) DrawSizeLabel(dc, figure.label);
}

void DrawOutline(HDC dc, bool label, OutlineShape, int widthFactor, COLORREF colour, RECT rect) {
  DrawOutline(dc, MeasureOutline(dc, label, widthFactor, rect), colour);
}

SizeLabel MeasureSizeLabel(HDC dc, bool useCursor, RECT rect) {
  SizeLabel label;
  if (useCursor) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    label.text = SizeLabelText(cursor.x, cursor.y);
  } else {
    label.text = SizeLabelText(rect.right - rect.left, rect.bottom - rect.top);
  }
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, AsWideChars(label.text), static_cast<int>(label.text.size()), &extent);
  const PixelPoint at = SizeLabelPosition({rect.left, rect.top, rect.right, rect.bottom}, extent.cx, extent.cy);
  label.box = {at.x, at.y, at.x + extent.cx, at.y + extent.cy};
  return label;
}

void DrawSizeLabel(HDC dc, const SizeLabel& label) {
  ::SetTextColor(dc, RGB(255, 255, 255));
  ::SetBkColor(dc, RGB(0, 0, 0));
  ::SetBkMode(dc, OPAQUE);
  ::ExtTextOutW(dc, label.box.left, label.box.top, ETO_OPAQUE, &label.box, AsWideChars(label.text),
                static_cast<UINT>(label.text.size()), nullptr);
}

void DrawSizeLabel(HDC dc, bool useCursor, RECT rect) { DrawSizeLabel(dc, MeasureSizeLabel(dc, useCursor, rect)); }

void DrawCrossLines(HDC dc, bool label, int thickness, bool invert, COLORREF colour, int x, int y, int width,
                    int height) {
  if (invert) {
    ::PatBlt(dc, 0, y, width, thickness, DSTINVERT);
    ::PatBlt(dc, x, 0, thickness, height, DSTINVERT);
  } else {
    CPen pen(::CreatePen(PS_SOLID, 1, colour));
    if (pen) {
      CSelectObject selectPen(dc, pen);
      ::MoveToEx(dc, 0, y, nullptr);
      ::LineTo(dc, width, y);
      ::MoveToEx(dc, x, 0, nullptr);
      ::LineTo(dc, x, height);
    }
  }
  if (label) DrawSizeLabel(dc, true, RECT{0, 0, x, y});
}

HFONT MakeSizeLabelFont(SIZE size) {
  LOGFONTW font{};
  if (::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof font, &font) == 0) return nullptr;
  if (font.lfHeight == size.cy && font.lfWidth == size.cx) return nullptr;
  font.lfHeight = size.cy;
  font.lfWidth = size.cx;
  return ::CreateFontIndirectW(&font);
}

HBITMAP CopyBitmap(HBITMAP bitmap) {
  BITMAP facts{};
  if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof facts, &facts) == 0) return nullptr;
  CClientDC screen(nullptr);
  CBitmap copy(::CreateBitmap(facts.bmWidth, facts.bmHeight, facts.bmPlanes, facts.bmBitsPixel, nullptr));
  if (!copy) return nullptr;
  CMemoryDC source(screen);
  CMemoryDC target(screen);
  if (source.m_hDC == nullptr || target.m_hDC == nullptr) return nullptr;
  CSelectObject selectSource(source, bitmap);
  CSelectObject selectTarget(target, copy);
  if (!::BitBlt(target, 0, 0, facts.bmWidth, facts.bmHeight, source, 0, 0, SRCCOPY)) return nullptr;
  return copy.Detach();
}

HBITMAP CopyScreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  CClientDC screen(nullptr);
  CBitmap whole(::CreateCompatibleBitmap(screen, width, height));
  CMemoryDC memory(screen);
  if (!whole || memory.m_hDC == nullptr) return nullptr;
  CSelectObject select(memory, whole);
  const int stripRows = std::max(1, kScreenStripBytes / (width * 4));
  for (int top = 0; top < height; top += stripRows) {
    const int rows = std::min(stripRows, height - top);
    if (!::BitBlt(memory, 0, top, width, rows, screen, 0, top, SRCCOPY)) return nullptr;
  }
  return whole.Detach();
}
