#include <gtest/gtest.h>

#include <functional>

#include "dialogs/msg_box.h"
#include "i18n/text_table.h"
#include "window_test_support.h"

namespace {

// Runs an action on the open box from inside its modal loop (a thread timer is
// dispatched by the dialog's own loop).
std::function<void(HWND)> g_onBox;

void CALLBACK ActOnBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = ::FindWindowW(nullptr, L"Info Box");
  if (box == nullptr || !::IsWindowVisible(box)) return;
  ::KillTimer(nullptr, id);
  auto action = std::move(g_onBox);
  g_onBox = nullptr;
  if (action) action(box);
}

void WhenTheBoxIsOpen(std::function<void(HWND)> action) {
  g_onBox = std::move(action);
  ::SetTimer(nullptr, 0, 30, &ActOnBox);
}

void Click(HWND box, int id) { ::SendMessageW(::GetDlgItem(box, id), BM_CLICK, 0, 0); }

std::uint32_t SkinPixel(std::uint32_t base, int x, int y) {
  return base + static_cast<std::uint32_t>((x / 10) % 8) * 0x000004u + static_cast<std::uint32_t>(y % 4);
}
constexpr std::uint32_t kNormalBase = 0x2A3040;

struct MessageBoxSkins {
  std::filesystem::path folder = test::TempFolder(L"tavix_msgbox_test");
  MessageBoxSkins() {
    const std::pair<const wchar_t*, std::uint32_t> files[] = {
        {L"Message_Normal.bmp", kNormalBase}, {L"Message_Down.bmp", 0x505A70}, {L"Message_Over.bmp", 0x404A60}};
    for (const auto& [name, base] : files) {
      CBitmap picture(test::MakeBitmap(330, 170, [base](int x, int y) { return SkinPixel(base, x, y); }));
      test::SaveBmp(picture, folder / name);
    }
  }
  std::wstring Folder() const { return folder.wstring() + L"\\"; }
};

TEST(MsgBox, OkGivesOneAndCloseGivesTwo) {
  // No skins beside the test program: the box has no picture, the buttons still work.
  SetText(StringId::str_OK, u"OK");
  WhenTheBoxIsOpen([](HWND box) { Click(box, IDOK); });
  EXPECT_EQ(ShowMessageBox(L"Question?"), 1);
  WhenTheBoxIsOpen([](HWND box) { Click(box, IDCANCEL); });
  EXPECT_EQ(ShowMessageBox(L"Question?"), 2);
  WhenTheBoxIsOpen([](HWND box) { Click(box, IDOK); });
  EXPECT_EQ(ShowMessageBox(L"Question?", 7), 1);
}

TEST(MsgBox, SkinnedBoxIsSizedCentredAndPaintedFromItsPicture) {
  MessageBoxSkins skins;
  SetText(StringId::str_OK, u"OK");
  CMsgBox box;
  box.SetSkinFolder(skins.Folder());
  box.SetMessageText(L"The keyboard is not connected.");
  RECT placed{};
  bool dragPosted = false;
  std::vector<std::uint32_t> screen;
  WhenTheBoxIsOpen([&](HWND window) {
    ::GetWindowRect(window, &placed);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // What is on screen, read back through the window's own context.
    HDC dc = ::GetDC(window);
    test::Canvas canvas(330, 170);
    ::BitBlt(canvas.dc, 0, 0, 330, 170, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    screen = canvas.Pixels();
    test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"message_box.png");
    // A press on the surface asks the system to move the window.
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 40));
    MSG msg;
    if (::PeekMessageW(&msg, window, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {
      dragPosted = msg.wParam == HTCAPTION;
    }
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(box.DoModal(), 2);
  EXPECT_TRUE(dragPosted);
  EXPECT_EQ(placed.right - placed.left, 330);
  EXPECT_EQ(placed.bottom - placed.top, 170);
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(placed.left, (work.right - work.left - 330) / 2);
  EXPECT_EQ(placed.top, (work.bottom - work.top - 170) / 2);

  // Away from the texts, the box and its buttons show the normal picture exactly.
  ASSERT_EQ(screen.size(), 330u * 170u);
  auto at = [&](int x, int y) { return screen[static_cast<size_t>(y * 330 + x)]; };
  for (int y = 40; y < 70; ++y) {
    for (int x = 10; x < 80; ++x) ASSERT_EQ(at(x, y), SkinPixel(kNormalBase, x, y)) << x << "," << y;
  }
  for (int y = 1; y < 24; ++y) EXPECT_EQ(at(302, y), SkinPixel(kNormalBase, 302, y)) << y;
  EXPECT_EQ(at(242, 129), SkinPixel(kNormalBase, 242, 129));
  // The title and the message are drawn (some pixels differ from the picture there).
  int title = 0;
  int message = 0;
  for (int y = 7; y < 27; ++y) {
    for (int x = 10; x < 60; ++x) title += at(x, y) != SkinPixel(kNormalBase, x, y);
  }
  for (int y = 72; y < 100; ++y) {
    for (int x = 82; x < 300; ++x) message += at(x, y) != SkinPixel(kNormalBase, x, y);
  }
  EXPECT_GT(title, 10);
  EXPECT_GT(message, 30);
}

TEST(MsgBox, EmptyTextShowsOnlyTitleAndButtons) {
  MessageBoxSkins skins;
  CMsgBox box;
  box.SetSkinFolder(skins.Folder());
  int message = -1;
  WhenTheBoxIsOpen([&](HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = ::GetDC(window);
    test::Canvas canvas(330, 170);
    ::BitBlt(canvas.dc, 0, 0, 330, 170, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    const auto screen = canvas.Pixels();
    message = 0;
    for (int y = 72; y < 120; ++y) {
      for (int x = 82; x < 230; ++x) message += screen[static_cast<size_t>(y * 330 + x)] != SkinPixel(kNormalBase, x, y);
    }
    Click(window, IDOK);
  });
  EXPECT_EQ(box.DoModal(), 1);
  EXPECT_EQ(message, 0);
}

}  // namespace
