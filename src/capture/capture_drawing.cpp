#include "capture/capture_drawing.h"

#include <string>

#include "capture/capture_geometry.h"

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

namespace {

struct ScreenBand {
  CDibSection picture;
  int top = 0;
  bool copied = false;
};

DWORD WINAPI CopyScreenBand(void* parameter) {
  auto* band = static_cast<ScreenBand*>(parameter);
  CClientDC screen(nullptr);
  CMemoryDC memory(screen);
  if (memory.m_hDC == nullptr) return 0;
  CSelectObject select(memory, band->picture.bitmap);
  band->copied = ::BitBlt(memory, 0, 0, band->picture.width, band->picture.height, screen, 0, band->top, SRCCOPY) !=
                 FALSE;
  return 0;
}

// Both halves copied side by side into `section`, top-down one after the other, so that they
// are one picture there; false when any step failed.
bool CopyScreenInBands(int width, int height, HANDLE section) {
  const DWORD stride = static_cast<DWORD>(width) * 4;
  const int half = height / 2;
  ScreenBand bands[2];
  bands[1].top = half;
  if (!bands[0].picture.Create(width, half, section, 0) ||
      !bands[1].picture.Create(width, height - half, section, stride * static_cast<DWORD>(half)))
    return false;
  HANDLE helper = ::CreateThread(nullptr, 0, CopyScreenBand, &bands[1], 0, nullptr);
  if (helper == nullptr) return false;
  CopyScreenBand(&bands[0]);
  ::WaitForSingleObject(helper, INFINITE);
  ::CloseHandle(helper);
  return bands[0].copied && bands[1].copied;
}

}  // namespace

HBITMAP CopyScreen(int width, int height, HANDLE& section) {
  section = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  const unsigned long long bytes = static_cast<unsigned long long>(width) * 4 * static_cast<unsigned long long>(height);
  if (height >= 2 && bytes <= 0xFFFFFFFFull) {
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(bytes), nullptr);
    if (mapping != nullptr) {
      CDibSection whole;
      if (CopyScreenInBands(width, height, mapping) && whole.Create(width, height, mapping, 0)) {
        section = mapping;
        return whole.bitmap.Detach();
      }
      ::CloseHandle(mapping);
    }
  }
  CClientDC screen(nullptr);
  CBitmap whole(::CreateCompatibleBitmap(screen, width, height));
  CMemoryDC memory(screen);
  if (!whole || memory.m_hDC == nullptr) return nullptr;
  CSelectObject select(memory, whole);
  if (!::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY)) return nullptr;
  return whole.Detach();
}
