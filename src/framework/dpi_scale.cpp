#include "framework/dpi_scale.h"

int SystemDpiForWindow(HWND window) {
  // Looked up at run time: the programs also run on systems that lack the function.
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr && window != nullptr) {
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : Scale::kBaseDpi;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : Scale::kBaseDpi;
}

RECT CDpiScale::ToRECT(const Rect& rect) const {
  const Rect scaled = (*this)(rect);
  return RECT{scaled.left, scaled.top, scaled.right, scaled.bottom};
}

HRGN CDpiScale::CreateRegion(const Quad& outline) const {
  POINT points[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const Point corner = (*this)(outline.corners[i]);
    points[i] = POINT{corner.x, corner.y};
  }
  return ::CreatePolygonRgn(points, 4, WINDING);
}

HFONT CDpiScale::MakeFont(int height, int weight, const wchar_t* face, BYTE charset, BYTE quality,
                            BYTE pitchAndFamily) const {
  return ::CreateFontW((*this)(height), 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, quality, pitchAndFamily, face);
}
