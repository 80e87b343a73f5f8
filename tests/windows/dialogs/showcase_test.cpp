// Puts every control and dialog on the test display at once and saves a screenshot, so
// that the looks can be checked by eye (TAVIX_SHOWCASE_MS keeps them up for a while).
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/bitmap_button.h"
#include "controls/popup.h"
#include "controls/region_button.h"
#include "controls/skin_scroll_bar.h"
#include "dialogs/progress_dlg.h"
#include "window_test_support.h"

namespace {

std::uint32_t Shade(std::uint32_t base, int x, int y) {
  const int lift = (y * 24) / 400 + ((x / 40 + y / 40) % 2) * 3;
  auto channel = [&](int shift) { return std::min(255u, ((base >> shift) & 0xFF) + static_cast<std::uint32_t>(lift)); };
  return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

class Showcase : public test::HostWindow {
 public:
  Showcase() : HostWindow({}, RECT{0, 0, 640, 420}) {}
  HBITMAP background = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      CPaintDC dc(m_hWnd);
      CMemoryDC picture(dc);
      CSelectObject select(picture, background);
      ::BitBlt(dc, 0, 0, 640, 420, picture, 0, 0, SRCCOPY);
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return HostWindow::WindowProc(message, wParam, lParam);
  }
};

class Languages : public CMenuEx {
 protected:
  void FillItems() override {
    const wchar_t* names[] = {L"English", L"Deutsch", L"Francais", L"Espanol", L"Italiano", L"Polski",
                              L"Portugues", L"Russkij", L"Nihongo", L"Hangugeo", L"Zhongwen", L"Turkce"};
    for (int i = 0; i < 12; ++i) AddItem(names[i], nullptr, i + 1);
  }
};

TEST(Showcase, EveryControlOnScreen) {
  CBitmap normal(test::MakeBitmap(640, 420, [](int x, int y) { return Shade(0x1C2230, x, y); }));
  CBitmap over(test::MakeBitmap(640, 420, [](int x, int y) { return Shade(0x2E3A55, x, y); }));
  CBitmap down(test::MakeBitmap(640, 420, [](int x, int y) { return Shade(0x0F6FA8, x, y); }));
  Showcase host;
  host.background = normal;
  host.Invalidate();

  const RECT rects[] = {{20, 20, 120, 50}, {20, 60, 120, 90}, {20, 100, 120, 130}, {20, 140, 120, 170}};
  const wchar_t* captions[] = {L"Normal", L"Hover", L"Pressed", L"A caption far too long"};
  CGDIBitmapBtn buttons[4];
  for (int i = 0; i < 4; ++i) {
    const RECT& r = rects[i];
    buttons[i].Create(r, &host, 100 + static_cast<UINT>(i));
    buttons[i].SetBitmaps(normal, over, down, normal, r.left, r.top, r.right, r.bottom);
    buttons[i].SetCaption(captions[i], 0, 0);
  }
  buttons[1].m_hover = 1;
  buttons[2].SetCheck(1);

  const POINT corners[] = {{160, 20}, {260, 20}, {230, 90}, {150, 90}};
  CRgn shape(::CreatePolygonRgn(corners, 4, WINDING));
  CIrrButton key;
  key.CreateFromRegion(shape, &host);
  key.SetSkins(normal, over, down);
  key.m_selected = 1;

  CColorBtn colour;
  colour.Create(RECT{160, 110, 260, 140}, &host, 300);
  colour.m_colour = RGB(0, 170, 255);

  CBitmap skin(test::MakeBitmap(162, 54, [](int x, int y) {
    const int column = x / 18;
    const int row = y / 18;
    const int cx = x % 18;
    const int cy = y % 18;
    const bool edge = cx == 0 || cy == 0 || cx == 17 || cy == 17;
    const std::uint32_t track = 0x151A24;
    const std::uint32_t face = row == 0 ? 0x3A4660 : row == 1 ? 0x50628A : 0x0F6FA8;
    if (column == 3 || column == 7) return track;
    return edge ? 0x0A0D12u : face;
  }));
  CListBox list;
  list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, RECT{300, 20, 420, 200},
              &host, 400);
  for (int i = 0; i < 60; ++i) list.AddString((L"Entry " + std::to_wstring(i)).c_str());
  AttachSkinScrollBars(list.m_hWnd, skin);

  const auto folder = test::TempFolder(L"tavix_showcase");
  CBitmap bar(test::MakeBitmap(340, 90, [](int x, int y) {
    return (y > 60 && y < 80 && x > 55 && x < 302) ? 0x0A0D12u : Shade(0x1C2230, x, y);
  }));
  CBitmap fill(test::MakeBitmap(340, 90, [](int x, int y) {
    return (y > 62 && y < 78 && x > 58 && x < 299) ? 0x0F9FE8u : Shade(0x1C2230, x, y);
  }));
  test::SavePng(bar, folder / L"progress_normal.png");
  test::SavePng(fill, folder / L"progress_over.png");
  CProgressDlg progress(&host);
  progress.SetSkinFolder(folder.wstring() + L"\\");
  progress.m_minimum = 0;
  progress.m_maximum = 100;
  progress.m_fillRange = RECT{59, 67, 298, 76};
  progress.SetProgressText(L"Writing the profile into the keyboard...", 35, 20, 280, 50);
  ASSERT_TRUE(progress.Create());
  ::SetWindowPos(progress.m_hWnd, nullptr, 20, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  progress.SendMessage(kMessageProgress, 50);

  // Last: the popup closes itself when another window is activated.
  auto* popup = new Languages;
  popup->CreatePopup(&host, RECT{460, 20, 576, 293});
  ::SendMessageW(popup->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 6 + 2 * 22 + 8));

  test::PumpFor(300);
  const char* hold = std::getenv("TAVIX_SHOWCASE_MS");
  if (hold != nullptr) test::PumpFor(static_cast<DWORD>(std::atoi(hold)));
  EXPECT_TRUE(test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"showcase.png"));
  if (::IsWindow(popup->m_hWnd)) popup->DestroyWindow();
  progress.DestroyWindow();
}

}  // namespace
