// The controls and dialogs with the product's own pictures: the skin files drawn into the
// build tree's skins folder and the resources bound into this test program.
#include <gtest/gtest.h>

#include <objidl.h>
#include <gdiplus.h>

#include "controls/popup.h"
#include "controls/skin_picture.h"
#include "controls/skin_scroll_bar.h"
#include "controls/tray_menu.h"
#include "dialogs/msg_box.h"
#include "dialogs/progress_dlg.h"
#include "i18n/text_table.h"
#include "window_test_support.h"

namespace {

const std::wstring kSkins = L"Z:" TAVIX_SKINS_DIR;

bool SkinsPresent() { return ::GetFileAttributesW((kSkins + L"messagebox\\Message_Normal.bmp").c_str()) != INVALID_FILE_ATTRIBUTES; }

std::uint32_t PixelOf(Gdiplus::Bitmap& picture, int x, int y) {
  Gdiplus::Color colour;
  picture.GetPixel(x, y, &colour);
  return colour.GetValue() & 0x00FFFFFF;
}

std::function<void(HWND)> g_onBox;
void CALLBACK ActOnBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = ::FindWindowW(nullptr, L"Info Box");
  if (box == nullptr || !::IsWindowVisible(box)) return;
  ::KillTimer(nullptr, id);
  auto action = std::move(g_onBox);
  if (action) action(box);
}

TEST(RealSkins, MessageBox) {
  if (!SkinsPresent()) GTEST_SKIP() << "skin pictures not built";
  SetText(StringId::str_OK, u"OK");
  CBitmap normal;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LoadPictureFile((kSkins + L"messagebox\\Message_Normal.bmp").c_str(), normal, width, height));
  const auto expected = test::ReadPixels(normal);

  CMsgBox box;
  box.SetSkinFolder(kSkins + L"messagebox\\");
  box.SetMessageText(L"The keyboard is not connected. Please check the cable and try again.");
  RECT placed{};
  std::vector<std::uint32_t> screen;
  g_onBox = [&](HWND window) {
    ::GetWindowRect(window, &placed);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = ::GetDC(window);
    test::Canvas canvas(width, height);
    ::BitBlt(canvas.dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    screen = canvas.Pixels();
    test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"real_message_box.png");
    ::SendMessageW(::GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
  };
  ::SetTimer(nullptr, 0, 30, &ActOnBox);
  EXPECT_EQ(box.DoModal(), 1);
  EXPECT_EQ(placed.right - placed.left, width);
  EXPECT_EQ(placed.bottom - placed.top, height);
  ASSERT_EQ(screen.size(), expected.size());
  // Away from the texts the box shows its picture, buttons included.
  for (int y = 30; y < 70; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(screen[static_cast<size_t>(y * width + x)], expected[static_cast<size_t>(y * width + x)]) << x << "," << y;
    }
  }
  for (int y = 2; y < 23; ++y) {
    for (int x = 303; x < 327; ++x) {
      ASSERT_EQ(screen[static_cast<size_t>(y * width + x)], expected[static_cast<size_t>(y * width + x)]) << x << "," << y;
    }
  }
}

TEST(RealSkins, ProgressDialog) {
  if (!SkinsPresent()) GTEST_SKIP() << "skin pictures not built";
  CProgressDlg dialog(&test::SharedHost());
  dialog.SetSkinFolder(kSkins);
  dialog.m_minimum = 0;
  dialog.m_maximum = 100;
  dialog.m_fillRange = RECT{59, 67, 298, 76};
  dialog.SetProgressText(L"Writing the profile into the keyboard, please wait.", 35, 20, 280, 50);
  ASSERT_TRUE(dialog.Create());
  const RECT rect = dialog.GetWindowRect();
  EXPECT_EQ(rect.right - rect.left, 340);
  EXPECT_EQ(rect.bottom - rect.top, 100);
  dialog.SendMessage(kMessageProgress, 50);

  Gdiplus::Bitmap bar((kSkins + L"progress_normal.png").c_str());
  Gdiplus::Bitmap fill((kSkins + L"progress_over.png").c_str());
  test::Canvas canvas(340, 100);
  dialog.Render(canvas.dc, 340, 100);
  const auto drawn = canvas.Pixels();
  auto at = [&](int x, int y) { return drawn[static_cast<size_t>(y * 340 + x)]; };
  // The fill edge for 50 lies at 178: left of it the fill picture, from it on the bar picture.
  for (int y = 67; y < 76; ++y) {
    EXPECT_EQ(at(177, y), PixelOf(fill, 177, y)) << y;
    EXPECT_EQ(at(178, y), PixelOf(bar, 178, y)) << y;
  }
  dialog.ShowWindow(SW_SHOWNOACTIVATE);
  test::PumpFor(200);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"real_progress.png");
  dialog.DestroyWindow();
}

class LanguageList : public CMenuEx {
 protected:
  void FillItems() override {
    const wchar_t* names[] = {L"Chinese", L"English", L"Nederlands", L"Francais", L"Italiano", L"Portugues",
                              L"Russkij", L"Espanol", L"Ukrainska", L"Deutsch", L"Hangugeo"};
    const UINT pictures[] = {173, 174, 175, 176, 177, 178, 179, 180, 182, 183, 184};
    for (int i = 0; i < 11; ++i) AddItem(names[i], pictures[i], i + 1);
  }
};

TEST(RealSkins, LanguagePopupAndTrayMenu) {
  test::HostWindow& host = test::SharedHost();
  auto background = LoadPngResource(161);
  ASSERT_NE(background, nullptr);
  auto* list = new LanguageList;
  list->SetBackground(std::move(background));
  ASSERT_TRUE(list->CreatePopup(&host, RECT{700, 100, 816, 300}));
  HWND window = list->m_hWnd;
  ASSERT_EQ(list->Items().size(), 11u);
  EXPECT_GT(list->Items()[0].pictureWidth, 0);
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 6 + 22 + 8));
  EXPECT_EQ(list->HoverIndex(), 1);
  test::PumpFor(200);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"real_popup.png");
  ::SendMessageW(window, WM_CLOSE, 0, 0);

  CTavixMenu menu;
  TrayMenuItem items[] = {{145, 145, L"Configuration"}, {147, 147, L"Exit"}};
  test::Canvas canvas(150, 44, 0xFFFFFF);
  for (int i = 0; i < 2; ++i) {
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemState = i == 0 ? ODS_SELECTED : 0;
    draw.hDC = canvas.dc;
    draw.rcItem = RECT{0, 22 * i, 150, 22 * i + 22};
    draw.itemData = reinterpret_cast<ULONG_PTR>(&items[i]);
    menu.DrawItem(&draw);
  }
  const auto pixels = canvas.Pixels();
  // The highlighted icon sits at (2, 2), the resting one at (3, 25): some icon pixels differ
  // from the fills under them.
  int iconPixels = 0;
  for (int y = 25; y < 41; ++y) {
    for (int x = 3; x < 19; ++x) iconPixels += pixels[static_cast<size_t>(y * 150 + x)] != 0xDBD8D1u;
  }
  EXPECT_GT(iconPixels, 20);
  test::SavePng(canvas.bitmap, test::TempFolder(L"tavix_screens") / L"real_tray_menu.png");
}

TEST(RealSkins, ScrollBarResource) {
  CBitmap skin(static_cast<HBITMAP>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(185), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  ASSERT_TRUE(skin);
  test::HostWindow& host = test::SharedHost();
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT,
                          RECT{200, 20, 370, 220}, &host, 56));
  for (int i = 0; i < 40; ++i) list.AddString((L"Key function " + std::to_wstring(i)).c_str());
  ASSERT_TRUE(AttachSkinScrollBars(list.m_hWnd, skin));
  CSkinScrollBar* bar = SkinScrollBarOf(list.m_hWnd, true);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Cell(), 18);
  list.Invalidate();
  test::PumpFor(300);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"real_scroll_bar.png");
  list.DestroyWindow();
}

}  // namespace
