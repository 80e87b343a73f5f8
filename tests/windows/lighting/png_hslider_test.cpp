// The picture slider on its own: shape, placement and the value message, in a host window
// driven with messages.
#include <gtest/gtest.h>

#include "lighting/png_hslider.h"
#include "window_test_support.h"

namespace {

constexpr std::uint32_t kCut = 0x00FF00FF;  // magenta, as 0x00RRGGBB

test::HostWindow& Host() {
  static test::HostWindow* host = new test::HostWindow({kMessageSliderReleased}, RECT{0, 500, 400, 600});
  test::Pump();
  host->received.clear();
  return *host;
}

// A 10 x 8 thumb: magenta top-left corner and one magenta pixel inside, grey elsewhere.
std::wstring ThumbPicture() {
  static const std::filesystem::path path = [] {
    CBitmap picture(test::MakeBitmap(10, 8, [](int x, int y) {
      if ((x < 2 && y < 2) || (x == 5 && y == 4)) return kCut;
      return std::uint32_t{0x00A0A8B0};
    }));
    const auto file = test::TempFolder(L"tavix_slider_test") / L"thumb.png";
    test::SavePng(picture, file);
    return file;
  }();
  return path.wstring();
}

TEST(PngHSlider, ShapeCutsEveryPixelOfTheTopLeftColour) {
  test::HostWindow& host = Host();
  CPngHSlider slider;
  const std::wstring picture = ThumbPicture();
  ASSERT_TRUE(slider.Create(picture.c_str(), picture.c_str(), &host, 0x6003, &host, 100, 40, 300, 48));
  EXPECT_EQ(slider.ThumbWidth(), 10);
  EXPECT_EQ(slider.ThumbHeight(), 8);
  // Before the owner sets a position the thumb is centred on the track's top-left corner.
  RECT placed = slider.GetWindowRect();
  ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 95);
  EXPECT_EQ(placed.top, 36);
  EXPECT_EQ(placed.right - placed.left, 10);
  EXPECT_NE(slider.GetStyle() & WS_TABSTOP, 0u);
  EXPECT_NE(slider.GetStyle() & WS_VISIBLE, 0u);

  CRgn shape(::CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(::GetWindowRgn(slider, shape), ERROR);
  for (POINT cut : {POINT{0, 0}, POINT{1, 1}, POINT{5, 4}}) EXPECT_FALSE(::PtInRegion(shape, cut.x, cut.y)) << cut.x;
  for (POINT kept : {POINT{2, 0}, POINT{0, 2}, POINT{4, 4}, POINT{9, 7}}) EXPECT_TRUE(::PtInRegion(shape, kept.x, kept.y)) << kept.x;
  // A click on a cut pixel goes to the window underneath.
  slider.UpdateWindow();
  POINT through{placed.left + 5, placed.top + 4};
  POINT solid{placed.left + 4, placed.top + 4};
  ::ClientToScreen(host, &through);
  ::ClientToScreen(host, &solid);
  EXPECT_EQ(::WindowFromPoint(through), host.m_hWnd);
  EXPECT_EQ(::WindowFromPoint(solid), slider.m_hWnd);
}

TEST(PngHSlider, SetPosOutsideTheRangeGoesToTheMinimum) {
  test::HostWindow& host = Host();
  CPngHSlider slider;
  const std::wstring picture = ThumbPicture();
  ASSERT_TRUE(slider.Create(picture.c_str(), picture.c_str(), &host, 0x6004, &host, 100, 40, 300, 48));
  slider.SetRange(0, 255);
  auto left = [&] {
    RECT r = slider.GetWindowRect();
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.top, 40);
    return static_cast<int>(r.left);
  };
  const struct {
    int value;
    int position;
    int left;
  } cases[] = {{255, 255, 290}, {300, 0, 100}, {128, 128, 100 + (190 * 128 * 2 + 255) / 510}, {-4, 0, 100}, {0, 0, 100}};
  for (const auto& c : cases) {
    slider.SetPos(c.value);
    EXPECT_EQ(slider.GetPos(), c.position) << c.value;
    EXPECT_EQ(left(), c.left) << c.value;
  }
}

TEST(PngHSlider, DragReportsOnceOnReleaseWithTheControlId) {
  test::HostWindow& host = Host();
  CPngHSlider slider;
  const std::wstring picture = ThumbPicture();
  ASSERT_TRUE(slider.Create(picture.c_str(), picture.c_str(), &host, 0x6005, &host, 100, 40, 300, 48));
  slider.SetRange(0, 255);
  slider.SetPos(100);
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  EXPECT_EQ(::GetCapture(), slider.m_hWnd);
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 4));
  slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 9));
  EXPECT_TRUE(host.Take(kMessageSliderReleased).empty());
  slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(500, 9));
  EXPECT_NE(::GetCapture(), slider.m_hWnd);
  auto released = host.Take(kMessageSliderReleased);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].wParam, 255u);
  EXPECT_EQ(released[0].lParam, 0x6005);
  EXPECT_EQ(slider.GetPos(), 255);

  // A drag that ends where it started reports the unchanged value again.
  slider.SetPos(2);
  slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  released = host.Take(kMessageSliderReleased);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].wParam, 2u);
  // A button release without a press on the thumb reports nothing.
  slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  EXPECT_TRUE(host.Take(kMessageSliderReleased).empty());
}

TEST(PngHSlider, MissingPictureLeavesAnEmptyThumbThatStillWorks) {
  test::HostWindow& host = Host();
  CPngHSlider slider;
  ASSERT_TRUE(slider.Create(L"Z:\\no\\such\\thumb.png", nullptr, &host, 0x6006, &host, 100, 40, 300, 48));
  EXPECT_EQ(slider.ThumbWidth(), 0);
  slider.SetRange(0, 255);
  slider.SetPos(255);
  EXPECT_EQ(slider.GetPos(), 255);
  slider.UpdateWindow();
}

}  // namespace
