#include <gtest/gtest.h>

#include <objidl.h>
#include <gdiplus.h>

#include "controls/popup.h"
#include "controls/tray_menu.h"
#include "layout/main_window_layout.h"
#include "window_test_support.h"

namespace {

// Draws genuinely black text and picture pixels next to coloured ones.
class CompositionPopup : public CWndPopup {
 protected:
  void DrawItemTexts(HDC dc, const RECT&) override {
    Fill(dc, {2, 2, 10, 10}, RGB(0, 0, 0));
    Fill(dc, {12, 2, 20, 10}, RGB(30, 20, 10));
  }
  void DrawItemPictures(HDC dc, const RECT&) override { Fill(dc, {2, 12, 10, 20}, RGB(0, 0, 0)); }
  static void Fill(HDC dc, RECT r, COLORREF colour) {
    CBrush brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &r, brush);
  }
};

std::uint32_t At(const CDibSection& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y * picture.width + x)];
}

TEST(PopupComposition, BlackStaysVisibleAndMagentaShowsTheBackground) {
  test::HostWindow& host = test::SharedHost();
  auto* popup = new CompositionPopup;
  ASSERT_TRUE(popup->CreatePopup(&host, RECT{500, 100, 540, 130}));
  HWND window = popup->m_hWnd;
  EXPECT_TRUE(popup->UsesColourKey());
  const CDibSection& a = popup->Composed();
  ASSERT_EQ(a.width, 40);
  EXPECT_EQ(At(a, 5, 5) & 0xFFFFFF, 0x000001u);   // black text became blue 1
  EXPECT_EQ(At(a, 15, 5) & 0xFFFFFF, 0x1E140Au);  // other text as drawn
  EXPECT_EQ(At(a, 5, 15) & 0xFFFFFF, 0x000001u);  // black picture became blue 1
  EXPECT_EQ(At(a, 30, 20) & 0xFFFFFF, 0xFFFFFFu); // magenta: the white inside
  EXPECT_EQ(At(a, 0, 0) & 0xFFFFFF, 0x0093D1u);   // one-pixel blue border
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED, WS_EX_LAYERED);

  // Closing tells the owner with lParam 0; the popup then deletes itself.
  host.Take(0x401);
  ::SendMessageW(window, WM_CLOSE, 0, 0);
  const auto closed = host.Take(0x401);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].lParam, 0);
  EXPECT_FALSE(::IsWindow(window));
}

TEST(PopupComposition, BackgroundPictureGivesPerPixelAlpha) {
  test::HostWindow& host = test::SharedHost();
  auto* popup = new CompositionPopup;
  auto background = std::make_unique<Gdiplus::Bitmap>(100, 100, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(background.get());
    g.Clear(Gdiplus::Color(255, 0x33, 0x66, 0x99));
  }
  popup->SetBackground(std::move(background));
  ASSERT_TRUE(popup->CreatePopup(&host, RECT{500, 100, 580, 190}));
  EXPECT_FALSE(popup->UsesColourKey());
  const CDibSection& a = popup->Composed();
  EXPECT_EQ(At(a, 60, 70), 0xFF336699u);
  EXPECT_EQ(At(a, 5, 5), 0xFF000001u);
  popup->DestroyWindow();
}

class TwelveLanguages : public CMenuEx {
 protected:
  void FillItems() override {
    for (int i = 1; i <= 12; ++i) AddItem((L"Language " + std::to_wstring(i)).c_str(), nullptr, i);
  }
};

TEST(PopupList, TwelveItemsAndClicks) {
  test::HostWindow& host = test::SharedHost();
  auto* list = new TwelveLanguages;
  ASSERT_TRUE(list->CreatePopup(&host, RECT{500, 100, 600, 200}));
  HWND window = list->m_hWnd;
  RECT rect{};
  ::GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 116);
  EXPECT_EQ(rect.bottom - rect.top, 273);
  EXPECT_EQ(rect.left, 500);

  const LPARAM onFourth = MAKELPARAM(50, 6 + 3 * 22 + 10);
  ::SendMessageW(window, WM_MOUSEMOVE, 0, onFourth);
  EXPECT_EQ(list->HoverIndex(), 3);
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, onFourth);
  ::SendMessageW(window, WM_LBUTTONUP, 0, onFourth);
  auto clicked = host.Take(0x401);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].lParam, 4);
  EXPECT_TRUE(::IsWindow(window));  // the owner closes it, not the click

  // Released outside the highlighted item: nothing sent, highlight removed.
  ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, onFourth);
  ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(50, 6 + 7 * 22 + 10));
  EXPECT_TRUE(host.Take(0x401).empty());
  EXPECT_EQ(list->HoverIndex(), -1);

  ::SendMessageW(window, WM_CLOSE, 0, 0);
  clicked = host.Take(0x401);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].lParam, 0);
}

// Counts the compositions: each one draws the texts once.
class CountingList : public TwelveLanguages {
 public:
  int renders = 0;

 protected:
  void DrawItemTexts(HDC dc, const RECT& client) override {
    ++renders;
    TwelveLanguages::DrawItemTexts(dc, client);
  }
};

TEST(PopupList, RecomposesOnlyWhenTheHighlightChanges) {
  test::HostWindow& host = test::SharedHost();
  auto* list = new CountingList;
  ASSERT_TRUE(list->CreatePopup(&host, RECT{500, 100, 600, 200}));
  HWND window = list->m_hWnd;
  const int afterCreate = list->renders;
  EXPECT_GE(afterCreate, 1);
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(50, 10));
  EXPECT_EQ(list->renders, afterCreate + 1);
  for (int x = 10; x < 100; x += 7) ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, 12));
  EXPECT_EQ(list->renders, afterCreate + 1);  // same item: nothing recomposed
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(50, 40));
  EXPECT_EQ(list->renders, afterCreate + 2);
  // Leaving keeps the last picture on screen.
  ::SendMessageW(window, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list->renders, afterCreate + 2);
  ::SendMessageW(window, WM_CLOSE, 0, 0);
  host.Take(0x401);
}

TEST(TrayMenu, MeasuresAndDrawsItsItems) {
  CTavixMenu menu;
  MEASUREITEMSTRUCT measure{};
  menu.MeasureItem(&measure);
  // The size the layout gives, wide enough for the longest caption of the language files.
  EXPECT_EQ(measure.itemWidth, static_cast<UINT>(kTrayMenuItemSize.width));
  EXPECT_EQ(measure.itemHeight, static_cast<UINT>(kTrayMenuItemSize.height));

  TrayMenuItem item{0, 0, L"Exit"};
  ASSERT_TRUE(menu.CreatePopupMenu());
  ASSERT_TRUE(menu.AppendItem(0x6001, &item));
  for (bool highlighted : {false, true}) {
    test::Canvas canvas(100, 22, 0x123456);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemState = highlighted ? ODS_SELECTED : 0;
    draw.hDC = canvas.dc;
    draw.rcItem = RECT{0, 0, 100, 22};
    draw.itemID = 0x6001;
    menu.DrawItem(&draw);
    const auto pixels = canvas.Pixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 100 + x)]; };
    if (highlighted) {
      EXPECT_EQ(at(0, 0), 0x000000u);
      EXPECT_EQ(at(1, 1), 0xB1B9CFu);
      EXPECT_EQ(at(30, 20), 0xB1B9CFu);
    } else {
      EXPECT_EQ(at(1, 1), 0xDBD8D1u);
      EXPECT_EQ(at(30, 1), 0xF9F8F7u);
    }
  }
  // An item the menu does not have is not drawn, whatever data the request carries.
  test::Canvas canvas(100, 22, 0x123456);
  DRAWITEMSTRUCT draw{};
  draw.hDC = canvas.dc;
  draw.rcItem = RECT{0, 0, 100, 22};
  draw.itemID = 0x6002;
  draw.itemData = reinterpret_cast<ULONG_PTR>(&item);
  menu.DrawItem(&draw);
  EXPECT_EQ(canvas.Pixels()[5], 0x123456u);
}

}  // namespace
