#pragma once

// Helpers shared by the Windows tests of the framework, the controls and the dialogs: a
// visible host window that records what it receives, test pictures and pixel reading.
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/gdi.h"
#include "framework/wnd.h"

namespace test {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window on the test display that records selected messages.
class HostWindow : public CWnd {
 public:
  explicit HostWindow(std::vector<UINT> recorded, RECT rect = {0, 0, 400, 300});
  std::vector<Received> received;
  std::vector<Received> Take(UINT message);
  // Answers for WM_VSCROLL / WM_HSCROLL (the default records only).
  std::function<void(UINT, WPARAM, LPARAM)> onScroll;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<UINT> recorded_;
};

// One host per test program, created on first use: creating and destroying top-level
// windows costs Wine seconds. Records 0x708, 0x401, WM_COMMAND, WM_MOUSEMOVE and the scroll
// requests; the queue is pumped and the record cleared on every call.
HostWindow& SharedHost();

// Dispatches every queued message of this thread.
void Pump();
// Pumps for a while (messages keep flowing).
void PumpFor(DWORD milliseconds);

// A 32-bit bitmap filled by a function of (x, y) returning 0x00RRGGBB.
HBITMAP MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& colour);
// Pixels of a bitmap as 0x00RRGGBB, top-down.
std::vector<std::uint32_t> ReadPixels(HBITMAP bitmap);
// Part (left, top, width, height) of a pixel vector of the given row width.
std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& pixels, int rowWidth, int left, int top, int width,
                                int height);

// A memory canvas of the given size to draw into.
struct Canvas {
  Canvas(int width, int height, std::uint32_t fill = 0x00808080);
  ~Canvas();
  HDC dc;
  CBitmap bitmap;
  HGDIOBJ previous;
  int width;
  int height;
  std::vector<std::uint32_t> Pixels();
};

// Sends WM_DRAWITEM for a control to its parent (the framework reflects it to the
// control) and returns what the control drew.
std::vector<std::uint32_t> DrawControl(HWND parent, HWND control, UINT itemState);

// Writes test pictures.
std::filesystem::path TempFolder(const wchar_t* name);
bool SaveBmp(HBITMAP bitmap, const std::filesystem::path& path);
bool SavePng(HBITMAP bitmap, const std::filesystem::path& path);

// Saves the whole test display as a PNG beside the test pictures, for looking at.
bool SaveScreenshot(const std::filesystem::path& path);

}  // namespace test
