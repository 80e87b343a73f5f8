#include "window_test_support.h"

#include "framework/app.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <fstream>

namespace test {

HostWindow::HostWindow(std::vector<UINT> recorded, RECT rect) : recorded_(std::move(recorded)) {
  CreateEx(0, nullptr, L"Test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
}

std::vector<Received> HostWindow::Take(UINT message) {
  Pump();
  std::vector<Received> taken;
  std::vector<Received> rest;
  for (const Received& r : received) (r.message == message ? taken : rest).push_back(r);
  received = rest;
  return taken;
}

LRESULT HostWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::find(recorded_.begin(), recorded_.end(), message) != recorded_.end()) {
    received.push_back({message, wParam, lParam});
  }
  if ((message == WM_VSCROLL || message == WM_HSCROLL) && onScroll) {
    onScroll(message, wParam, lParam);
    return 0;
  }
  if (message == WM_ERASEBKGND) {
    RECT client = GetClientRect();
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    return TRUE;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

HostWindow& SharedHost() {
  static HostWindow* host = new HostWindow({0x708, 0x401, WM_COMMAND, WM_MOUSEMOVE, WM_VSCROLL, WM_HSCROLL});
  Pump();
  host->received.clear();
  host->onScroll = nullptr;
  return *host;
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void PumpFor(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < milliseconds) {
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = colour(x, y) & 0x00FFFFFF;
  }
  return bitmap;
}

std::vector<std::uint32_t> ReadPixels(HBITMAP bitmap) {
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof request.bmiHeader;
  request.bmiHeader.biWidth = info.bmWidth;
  request.bmiHeader.biHeight = -info.bmHeight;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
  HDC dc = ::CreateCompatibleDC(nullptr);
  ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &request, DIB_RGB_COLORS);
  ::DeleteDC(dc);
  for (auto& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& pixels, int rowWidth, int left, int top, int width,
                                int height) {
  std::vector<std::uint32_t> part;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) part.push_back(pixels[static_cast<size_t>(y * rowWidth + x)]);
  }
  return part;
}

Canvas::Canvas(int w, int h, std::uint32_t fill) : width(w), height(h) {
  HDC screen = ::GetDC(nullptr);
  dc = ::CreateCompatibleDC(screen);
  bitmap.Attach(::CreateCompatibleBitmap(screen, w, h));
  ::ReleaseDC(nullptr, screen);
  previous = ::SelectObject(dc, bitmap);
  RECT all{0, 0, w, h};
  CBrush brush(::CreateSolidBrush(RGB((fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF)));
  ::FillRect(dc, &all, brush);
}

Canvas::~Canvas() {
  ::SelectObject(dc, previous);
  ::DeleteDC(dc);
}

std::vector<std::uint32_t> Canvas::Pixels() {
  ::SelectObject(dc, previous);
  std::vector<std::uint32_t> pixels = ReadPixels(bitmap);
  ::SelectObject(dc, bitmap);
  return pixels;
}

std::vector<std::uint32_t> DrawControl(HWND parent, HWND control, UINT itemState) {
  RECT client{};
  ::GetClientRect(control, &client);
  Canvas canvas(client.right, client.bottom);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(::GetDlgCtrlID(control));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = itemState;
  item.hwndItem = control;
  item.hDC = canvas.dc;
  item.rcItem = client;
  ::SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  return canvas.Pixels();
}

std::filesystem::path TempFolder(const wchar_t* name) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  std::filesystem::path folder = std::filesystem::path(base) / name;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

bool SaveBmp(HBITMAP bitmap, const std::filesystem::path& path) {
  // A plain bottom-up 24-bit file, as the skin generator writes them: the system's bitmap
  // loader (which the programs use for skins) reads top-down 32-bit files as black under Wine.
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  const std::vector<std::uint32_t> pixels = ReadPixels(bitmap);
  const int width = info.bmWidth;
  const int height = info.bmHeight;
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
  std::vector<char> rows(stride * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    char* row = rows.data() + stride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      row[x * 3] = static_cast<char>(p & 0xFF);
      row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
    }
  }
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(rows.size());
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  return static_cast<bool>(out);
}

namespace {
bool EncoderFor(const wchar_t* mime, CLSID& clsid) {
  UINT count = 0;
  UINT size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (size == 0 || Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == mime) {
      clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}
}  // namespace

bool SavePng(HBITMAP bitmap, const std::filesystem::path& path) {
  CLSID png{};
  if (!EncoderFor(L"image/png", png)) return false;
  Gdiplus::Bitmap image(bitmap, nullptr);
  return image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool SaveScreenshot(const std::filesystem::path& path) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  CBitmap bitmap(::CreateCompatibleBitmap(screen, width, height));
  HGDIOBJ previous = ::SelectObject(dc, bitmap);
  ::BitBlt(dc, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  ::SelectObject(dc, previous);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return SavePng(bitmap, path);
}

}  // namespace test

namespace {
// GDI+ for the whole test program, as the application object gives it to the programs.
CGdiplusSession g_gdiplus;
}  // namespace
