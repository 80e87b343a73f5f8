#pragma once

#include <windows.h>

#include <utility>

// Owning GDI object: deleted when the wrapper goes.
template <class Handle>
class CGdiObject {
 public:
  CGdiObject() = default;
  explicit CGdiObject(Handle handle) : handle_(handle) {}
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  CGdiObject(CGdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  CGdiObject& operator=(CGdiObject&& other) noexcept {
    if (this != &other) Attach(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ~CGdiObject() { DeleteObject(); }

  Handle Get() const { return handle_; }
  operator Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Attach(Handle handle) {
    DeleteObject();
    handle_ = handle;
  }
  Handle Detach() { return std::exchange(handle_, nullptr); }
  void DeleteObject() {
    if (handle_ != nullptr) ::DeleteObject(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

using CBitmap = CGdiObject<HBITMAP>;
using CFont = CGdiObject<HFONT>;
using CBrush = CGdiObject<HBRUSH>;
using CPen = CGdiObject<HPEN>;
using CRgn = CGdiObject<HRGN>;

// Selects an object into a context for the life of the guard.
class CSelectObject {
 public:
  CSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? ::SelectObject(dc, object) : nullptr) {}
  CSelectObject(const CSelectObject&) = delete;
  CSelectObject& operator=(const CSelectObject&) = delete;
  ~CSelectObject() {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Non-owning drawing context.
class CDC {
 public:
  CDC() = default;
  explicit CDC(HDC dc) : m_hDC(dc) {}
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;
  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }
};

// A memory context compatible with another; deleted with the wrapper.
class CMemoryDC : public CDC {
 public:
  explicit CMemoryDC(HDC compatibleWith) : CDC(::CreateCompatibleDC(compatibleWith)) {}
  ~CMemoryDC() override {
    if (m_hDC != nullptr) ::DeleteDC(m_hDC);
  }
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(HWND window) : CDC(::GetDC(window)), window_(window) {}
  ~CClientDC() override {
    if (m_hDC != nullptr) ::ReleaseDC(window_, m_hDC);
  }

 private:
  HWND window_;
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(HWND window) : window_(window) { m_hDC = ::BeginPaint(window, &paint_); }
  ~CPaintDC() override { ::EndPaint(window_, &paint_); }
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

// A 32-bit top-down DIB section with direct access to its pixels (0xAARRGGBB).
struct CDibSection {
  CBitmap bitmap;
  unsigned* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool Create(int w, int h);
};

inline bool CDibSection::Create(int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  pixels = static_cast<unsigned*>(bits);
  width = bitmap ? w : 0;
  height = bitmap ? h : 0;
  return static_cast<bool>(bitmap);
}

// DrawTextW that also centres a word-wrapped block vertically when DT_VCENTER asks for it
// (DrawTextW itself centres single lines only).
inline int DrawTextCentredBlock(HDC dc, const wchar_t* text, int length, RECT rect, UINT flags) {
  if ((flags & DT_VCENTER) != 0 && (flags & DT_SINGLELINE) == 0) {
    RECT block = rect;
    ::DrawTextW(dc, text, length, &block, (flags & ~DT_VCENTER) | DT_CALCRECT);
    const LONG spare = (rect.bottom - rect.top) - (block.bottom - block.top);
    if (spare > 0) rect.top += spare / 2;
  }
  return ::DrawTextW(dc, text, length, &rect, flags);
}
