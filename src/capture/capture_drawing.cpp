#include "capture/capture_drawing.h"

#include <algorithm>
#include <string>

#include "capture/capture_geometry.h"

namespace {
// The screen is read back in strips of about this size. The read-back's own buffers then
// are small and used again strip after strip; one buffer for the whole screen is fresh
// memory that costs more to fill than the pixels cost to copy.
constexpr int kScreenStripBytes = 256 * 1024;
}  // namespace

CMyMemDC::CMyMemDC(HDC target) : target_(target) {
  ::GetClipBox(target, &clip_);
  memory_ = ::GetDeviceCaps(target, TECHNOLOGY) != DT_RASPRINTER;
  if (memory_) {
    m_hDC = ::CreateCompatibleDC(target);
    bitmap_.Attach(::CreateCompatibleBitmap(target, clip_.right - clip_.left, clip_.bottom - clip_.top));
    if (m_hDC == nullptr || !bitmap_) {
      if (m_hDC != nullptr) ::DeleteDC(m_hDC);
      m_hDC = target;
      memory_ = false;
    } else {
      previous_ = ::SelectObject(m_hDC, bitmap_);
      ::SetMapMode(m_hDC, ::GetMapMode(target));
      SIZE extent{};
      ::GetWindowExtEx(target, &extent);
      ::SetWindowExtEx(m_hDC, extent.cx, extent.cy, nullptr);
      ::GetViewportExtEx(target, &extent);
      ::SetViewportExtEx(m_hDC, extent.cx, extent.cy, nullptr);
      ::SetWindowOrgEx(m_hDC, clip_.left, clip_.top, nullptr);
    }
  } else {
    m_hDC = target;
  }
  CBrush background(::CreateSolidBrush(::GetBkColor(target)));
  ::FillRect(m_hDC, &clip_, background);
}

CMyMemDC::~CMyMemDC() {
  if (!memory_) return;
  ::BitBlt(target_, clip_.left, clip_.top, clip_.right - clip_.left, clip_.bottom - clip_.top, m_hDC, clip_.left,
           clip_.top, SRCCOPY);
  ::SelectObject(m_hDC, previous_);
  ::DeleteDC(m_hDC);
}

void DrawOutline(HDC dc, bool label, OutlineShape, int widthFactor, COLORREF colour, RECT rect) {
  const PixelRect clamped = ClampOutline({rect.left, rect.top, rect.right, rect.bottom},
                                         ::GetSystemMetrics(SM_CXFULLSCREEN));
  const RECT r{clamped.left, clamped.top, clamped.right, clamped.bottom};
  CPen pen(::CreatePen(PS_INSIDEFRAME, widthFactor * ::GetSystemMetrics(SM_CXBORDER), colour));
  HGDIOBJ hollow = ::GetStockObject(NULL_BRUSH);
  if (!pen || hollow == nullptr) return;
  {
    CSelectObject selectPen(dc, pen);
    CSelectObject selectBrush(dc, hollow);
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  if (label) DrawSizeLabel(dc, false, r);
}

void DrawSizeLabel(HDC dc, bool useCursor, RECT rect) {
  std::u16string text;
  if (useCursor) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    text = SizeLabelText(cursor.x, cursor.y);
  } else {
    text = SizeLabelText(rect.right - rect.left, rect.bottom - rect.top);
  }
  const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
  const int length = static_cast<int>(text.size());
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, wide, length, &extent);
  const PixelPoint at = SizeLabelPosition({rect.left, rect.top, rect.right, rect.bottom}, extent.cx, extent.cy);
  ::SetTextColor(dc, RGB(255, 255, 255));
  ::SetBkColor(dc, RGB(0, 0, 0));
  ::SetBkMode(dc, OPAQUE);
  ::ExtTextOutW(dc, at.x, at.y, ETO_OPAQUE, nullptr, wide, static_cast<UINT>(length), nullptr);
}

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
