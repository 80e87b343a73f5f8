#include <gtest/gtest.h>

#include "controls/region_button.h"
#include "controls/skin_picture.h"
#include "window_test_support.h"

namespace {

constexpr std::uint32_t kKey = 0xE4007F;  // RGB(228, 0, 127)

struct RegionButton : ::testing::Test {
  test::HostWindow& host = test::SharedHost();
  CBitmap normal{test::MakeBitmap(400, 300, [](int x, int y) { return 0x204060u ^ static_cast<std::uint32_t>(x + y); })};
  CBitmap hover{test::MakeBitmap(400, 300, [](int x, int y) { return 0x60A020u ^ static_cast<std::uint32_t>(x + y); })};
  CBitmap pressed{test::MakeBitmap(400, 300, [](int x, int y) { return 0xA02060u ^ static_cast<std::uint32_t>(x + y); })};
};

TEST_F(RegionButton, HitTestKeepsATwoPixelMargin) {
  CRgn box(::CreateRectRgn(10, 20, 50, 40));
  CIrrButton button;
  ASSERT_TRUE(button.CreateFromRegion(box, &host));
  EXPECT_EQ(button.BoundingBox().left, 10);
  EXPECT_EQ(button.Centre().x, 30);
  EXPECT_EQ(button.Centre().y, 30);
  EXPECT_EQ(button.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
  struct Case {
    POINT p;
    bool hit;
  };
  const Case cases[] = {{{0, 0}, false},  {{1, 10}, false}, {{2, 2}, true},    {{37, 17}, true},
                        {{38, 10}, false}, {{20, 18}, false}, {{20, 1}, false}, {{20, 10}, true}};
  for (const Case& c : cases) EXPECT_EQ(button.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST_F(RegionButton, HitTestFollowsTheOutline) {
  // A right triangle: the corner opposite the right angle lies outside the outline.
  const POINT corners[] = {{100, 100}, {160, 100}, {100, 160}, {100, 160}};
  CRgn triangle(::CreatePolygonRgn(corners, 4, WINDING));
  CIrrButton button;
  ASSERT_TRUE(button.CreateFromRegion(triangle, &host));
  EXPECT_TRUE(button.HitTest(POINT{5, 5}));
  EXPECT_FALSE(button.HitTest(POINT{50, 50}));
}

TEST_F(RegionButton, PressNotifiesAtOnce) {
  CRgn box(::CreateRectRgn(10, 20, 50, 40));
  CIrrButton button;
  ASSERT_TRUE(button.CreateFromRegion(box, &host));
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  const auto commands = host.Take(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, 0u);
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(button.m_hWnd));
  // Released over the button it keeps the capture for the hover look; released outside
  // it lets go.
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(::GetCapture(), button.m_hWnd);
  EXPECT_EQ(button.m_hover, 1);
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  EXPECT_NE(::GetCapture(), button.m_hWnd);
  EXPECT_EQ(button.m_hover, 0);
  host.Take(WM_COMMAND);
}

TEST_F(RegionButton, MovingOntoANeighbourHandsTheHoverOver) {
  CRgn leftBox(::CreateRectRgn(10, 20, 50, 40));
  CRgn rightBox(::CreateRectRgn(50, 20, 90, 40));
  CIrrButton left;
  CIrrButton right;
  ASSERT_TRUE(left.CreateFromRegion(leftBox, &host));
  ASSERT_TRUE(right.CreateFromRegion(rightBox, &host));
  left.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
  EXPECT_EQ(left.m_hover, 1);
  EXPECT_EQ(::GetCapture(), left.m_hWnd);
  // With the capture the left button still gets the move that lands on its neighbour.
  left.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 10));
  EXPECT_EQ(left.m_hover, 0);
  EXPECT_NE(::GetCapture(), left.m_hWnd);
  right.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
  EXPECT_EQ(right.m_hover, 1);
  EXPECT_EQ(::GetCapture(), right.m_hWnd);
  ::ReleaseCapture();
}

// Drawn from the page's shared pictures, or from the parts the button cut for itself (the
// page then frees its pictures: here they are painted over to show the parts are its own).
TEST_F(RegionButton, DrawsItsPartOfThePictureCutToTheOutline) {
  const auto normalPixels = test::ReadPixels(normal);
  const auto hoverPixels = test::ReadPixels(hover);
  const auto pressedPixels = test::ReadPixels(pressed);
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "own parts" : "shared pictures");
    const POINT corners[] = {{100, 100}, {160, 100}, {100, 160}, {100, 160}};
    CRgn triangle(::CreatePolygonRgn(corners, 4, WINDING));
    CIrrButton button;
    ASSERT_TRUE(button.CreateFromRegion(triangle, &host));
    if (cut) {
      button.CutSkins(normal, hover, pressed);
      CMemoryDC dc(nullptr);
      for (HBITMAP picture : {normal.Get(), hover.Get(), pressed.Get()}) {
        CSelectObject select(dc, picture);
        RECT all{0, 0, 400, 300};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      }
    } else {
      button.SetSkins(normal, hover, pressed);
    }
    const RECT box = button.BoundingBox();
    const int width = box.right - box.left;
    struct Case {
      const char* name;
      int selected, hover;
      UINT state;
      const std::vector<std::uint32_t>* picture;
      int notice;  // -1 none
    };
    const Case cases[] = {
        {"selected under the cursor", 1, 1, 0, &pressedPixels, 0},
        {"disabled", 0, 0, ODS_DISABLED, &normalPixels, -1},
        {"pressed", 0, 1, ODS_SELECTED, &pressedPixels, -1},
        {"hover", 0, 1, 0, &hoverPixels, 0},
        {"normal", 0, 0, 0, &normalPixels, 1},
    };
    const auto canvasColour = 0x808080u;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      button.m_selected = c.selected;
      button.m_hover = c.hover;
      host.Take(0x708);
      const auto drawn = test::DrawControl(host.m_hWnd, button.m_hWnd, c.state);
      const auto& source = *c.picture;
      for (const POINT at : {POINT{5, 5}, POINT{20, 3}, POINT{3, 40}}) {
        EXPECT_EQ(drawn[static_cast<size_t>(at.y * width + at.x)],
                  source[static_cast<size_t>((box.top + at.y) * 400 + box.left + at.x)]);
      }
      EXPECT_EQ(drawn[static_cast<size_t>(50 * width + 50)], canvasColour);  // outside the outline
      const auto hints = host.Take(0x708);
      ASSERT_EQ(hints.size(), c.notice < 0 ? 0u : 1u);
      if (c.notice >= 0) {
        EXPECT_EQ(hints[0].wParam, reinterpret_cast<WPARAM>(button.m_hWnd));
        EXPECT_EQ(hints[0].lParam, c.notice);
      }
    }
  }
}

HRGN RegionOf(const std::vector<std::uint32_t>& pixels, int width, int height) {
  CBitmap bitmap(test::MakeBitmap(width, height, [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }));
  return BitmapToRegion(bitmap);
}

TEST(BitmapToRegion, SmallMadeUpBitmaps) {
  EXPECT_EQ(BitmapToRegion(nullptr), nullptr);

  CRgn allKey(RegionOf(std::vector<std::uint32_t>(12, kKey), 4, 3));
  RECT box{};
  ASSERT_TRUE(allKey);
  EXPECT_EQ(::GetRgnBox(allKey, &box), NULLREGION);

  CRgn none(RegionOf(std::vector<std::uint32_t>(12, 0x123456), 4, 3));
  EXPECT_EQ(::GetRgnBox(none, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 3);

  // Key colour only at the ends of each row: one rectangle per row, together one rectangle.
  std::vector<std::uint32_t> ends(15, 0x123456);
  for (int y = 0; y < 3; ++y) {
    ends[static_cast<size_t>(y * 5)] = kKey;
    ends[static_cast<size_t>(y * 5 + 4)] = kKey;
  }
  CRgn trimmed(RegionOf(ends, 5, 3));
  EXPECT_EQ(::GetRgnBox(trimmed, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 3);

  // The top row of the picture is the top of the region (the copy is bottom-up).
  std::vector<std::uint32_t> topOnly(12, kKey);
  topOnly[1] = 0;
  CRgn top(RegionOf(topOnly, 4, 3));
  EXPECT_TRUE(::PtInRegion(top, 1, 0));
  EXPECT_FALSE(::PtInRegion(top, 1, 2));
}

TEST(BitmapToRegion, ManyRunsAreJoinedAcrossBatches) {
  // A checkerboard of 100 x 100 has 5000 one-pixel runs: three batches of up to 2000.
  CRgn board(RegionOf(
      [] {
        std::vector<std::uint32_t> p(10000);
        for (int i = 0; i < 10000; ++i) p[static_cast<size_t>(i)] = ((i % 100) + (i / 100)) % 2 ? kKey : 0x00FF00;
        return p;
      }(),
      100, 100));
  for (int y = 0; y < 100; y += 7) {
    for (int x = 0; x < 100; x += 3) EXPECT_EQ(::PtInRegion(board, x, y) != FALSE, (x + y) % 2 == 0) << x << "," << y;
  }
}

TEST(LoadPictureFile, LoadsABitmapFileAndReportsItsSize) {
  const auto folder = test::TempFolder(L"tavix_picture_test");
  CBitmap source(test::MakeBitmap(7, 5, [](int x, int y) { return static_cast<std::uint32_t>(0x102030 + x * 16 + y); }));
  ASSERT_TRUE(test::SaveBmp(source, folder / L"seven.bmp"));
  CBitmap loaded;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LoadPictureFile((folder / L"seven.bmp").c_str(), loaded, width, height));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(test::ReadPixels(loaded), test::ReadPixels(source));

  EXPECT_FALSE(LoadPictureFile((folder / L"missing.bmp").c_str(), loaded, width, height));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  {
    std::FILE* garbage = _wfopen((folder / L"garbage.bmp").c_str(), L"wb");
    std::fputs("not a picture", garbage);
    std::fclose(garbage);
  }
  EXPECT_FALSE(LoadPictureFile((folder / L"garbage.bmp").c_str(), loaded, width, height));
  EXPECT_EQ(width, 0);
}

TEST(ColorButton, FillsItselfWithItsColour) {
  test::HostWindow& host = test::SharedHost();
  CColorBtn button;
  ASSERT_TRUE(button.Create(RECT{10, 10, 40, 30}, &host, 1003));
  button.m_colour = RGB(12, 200, 99);
  const auto drawn = test::DrawControl(host.m_hWnd, button.m_hWnd, 0);
  ASSERT_EQ(drawn.size(), 30u * 20u);
  for (std::uint32_t p : drawn) ASSERT_EQ(p, 0x0CC863u);
}

}  // namespace
