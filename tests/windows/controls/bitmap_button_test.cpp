#include <gtest/gtest.h>

#include "controls/bitmap_button.h"
#include "window_test_support.h"

namespace {

using test::HostWindow;

constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 100;
constexpr RECT kButtonRect{20, 10, 84, 40};
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 30;

// Each picture gets its own colour and a gradient, so a wrong picture or a wrong offset shows.
std::uint32_t Pattern(std::uint32_t base, int x, int y) {
  return base ^ (static_cast<std::uint32_t>(x) << 8) ^ static_cast<std::uint32_t>(y);
}

struct Pictures {
  CBitmap normal{test::MakeBitmap(kPictureWidth, kPictureHeight, [](int x, int y) { return Pattern(0x203040, x, y); })};
  CBitmap hover{test::MakeBitmap(kPictureWidth, kPictureHeight, [](int x, int y) { return Pattern(0x406080, x, y); })};
  CBitmap pressed{test::MakeBitmap(kPictureWidth, kPictureHeight, [](int x, int y) { return Pattern(0x801020, x, y); })};
  CBitmap disabled{test::MakeBitmap(kPictureWidth, kPictureHeight, [](int x, int y) { return Pattern(0x10A010, x, y); })};
  std::vector<std::uint32_t> Expected(ButtonPicture which) const {
    const HBITMAP source = which == ButtonPicture::Normal    ? normal.Get()
                           : which == ButtonPicture::Hover   ? hover.Get()
                           : which == ButtonPicture::Pressed ? pressed.Get()
                                                             : disabled.Get();
    return test::Crop(test::ReadPixels(source), kPictureWidth, kButtonRect.left, kButtonRect.top, kButtonWidth,
                      kButtonHeight);
  }
};

struct BitmapButton : ::testing::Test {
  HostWindow& host = test::SharedHost();
  Pictures pictures;
};

struct TableRow {
  const char* name;
  BitmapButtonVariant variant;
  int selectable, selected, hover;
  UINT itemState;
  ButtonPicture picture;
  bool notifies;
};

const TableRow kRows[] = {
    {"selected", BitmapButtonVariant::Config, 0, 1, 0, 0, ButtonPicture::Pressed, true},
    {"pressed", BitmapButtonVariant::Config, 0, 0, 0, ODS_SELECTED, ButtonPicture::Pressed, true},
    {"hover", BitmapButtonVariant::Config, 0, 0, 1, 0, ButtonPicture::Hover, true},
    {"disabled", BitmapButtonVariant::Config, 0, 0, 0, ODS_DISABLED, ButtonPicture::Disabled, false},
    {"normal", BitmapButtonVariant::Config, 0, 0, 0, 0, ButtonPicture::Normal, false},
    {"selectable selected under the cursor", BitmapButtonVariant::Config, 1, 1, 1, 0, ButtonPicture::Pressed, true},
    {"selectable disabled", BitmapButtonVariant::Config, 1, 0, 0, ODS_DISABLED, ButtonPicture::Disabled, false},
    {"selectable unselected under the cursor", BitmapButtonVariant::Config, 1, 0, 1, 0, ButtonPicture::Normal, true},
    {"capture: selected mark alone", BitmapButtonVariant::Capture, 0, 1, 0, 0, ButtonPicture::Normal, false},
    {"capture: pressed", BitmapButtonVariant::Capture, 0, 0, 0, ODS_SELECTED, ButtonPicture::Pressed, false},
    {"capture: hover", BitmapButtonVariant::Capture, 0, 0, 1, 0, ButtonPicture::Hover, false},
    // The capture tool's button keeps no disabled picture; it falls back to the normal one.
    {"capture: disabled", BitmapButtonVariant::Capture, 0, 0, 0, ODS_DISABLED, ButtonPicture::Normal, false},
};

TEST_F(BitmapButton, EachRowOfTheDrawingTable) {
  for (const TableRow& row : kRows) {
    SCOPED_TRACE(row.name);
    CGDIBitmapBtn button(row.variant);
    ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
    button.SetBitmaps(pictures.normal, pictures.hover, pictures.pressed, pictures.disabled, kButtonRect.left,
                      kButtonRect.top, kButtonRect.right, kButtonRect.bottom);
    button.m_selectable = row.selectable;
    button.m_selected = row.selected;
    button.m_hover = row.hover;
    test::Pump();
    host.received.clear();
    const auto drawn = test::DrawControl(host.m_hWnd, button.m_hWnd, row.itemState);
    EXPECT_TRUE(drawn == pictures.Expected(row.picture));
    const auto hints = host.Take(kMessageHint);
    ASSERT_EQ(hints.size(), row.notifies ? 1u : 0u);
    if (row.notifies) {
      EXPECT_EQ(hints[0].wParam, reinterpret_cast<WPARAM>(button.m_hWnd));
      EXPECT_EQ(hints[0].lParam, 0);
    }
  }
}

TEST_F(BitmapButton, CreatedAsOwnerDrawnChildThatTabReaches) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  EXPECT_EQ(button.GetStyle() & 0x5000000F, 0x5000000Bu);
  EXPECT_NE(button.GetStyle() & WS_TABSTOP, 0u);
  EXPECT_EQ(button.GetWindowText(), L"");
}

TEST_F(BitmapButton, MissingSourceKeepsThePreviousPicture) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  button.SetBitmaps(pictures.normal, pictures.hover, pictures.pressed, pictures.disabled, kButtonRect.left,
                    kButtonRect.top, kButtonRect.right, kButtonRect.bottom);
  const HBITMAP hoverBefore = button.Picture(ButtonPicture::Hover);
  button.SetBitmaps(pictures.pressed, nullptr, nullptr, nullptr, kButtonRect.left, kButtonRect.top, kButtonRect.right,
                    kButtonRect.bottom);
  EXPECT_EQ(button.Picture(ButtonPicture::Hover), hoverBefore);
  EXPECT_TRUE(test::DrawControl(host.m_hWnd, button.m_hWnd, 0) == pictures.Expected(ButtonPicture::Pressed));
}

// The bounding box of the pixels that differ from a plain background.
RECT TextBox(const std::vector<std::uint32_t>& pixels, std::uint32_t background) {
  RECT box{kButtonWidth, kButtonHeight, -1, -1};
  for (int y = 0; y < kButtonHeight; ++y) {
    for (int x = 0; x < kButtonWidth; ++x) {
      if (pixels[static_cast<size_t>(y * kButtonWidth + x)] == background) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box;
}

bool HasColour(const std::vector<std::uint32_t>& pixels, COLORREF colour) {
  const std::uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  return std::find(pixels.begin(), pixels.end(), wanted) != pixels.end();
}

TEST_F(BitmapButton, CaptionColoursAndThePressedShift) {
  constexpr std::uint32_t kPlain = 0x102030;
  CBitmap plain(test::MakeBitmap(kPictureWidth, kPictureHeight, [](int, int) { return kPlain; }));
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  button.SetBitmaps(plain, plain, plain, plain, kButtonRect.left, kButtonRect.top, kButtonRect.right,
                    kButtonRect.bottom);
  button.SetCaption(L"HI", 0, 0);

  const auto normal = test::DrawControl(host.m_hWnd, button.m_hWnd, 0);
  const auto pressed = test::DrawControl(host.m_hWnd, button.m_hWnd, ODS_SELECTED);
  button.m_hover = 1;
  const auto hover = test::DrawControl(host.m_hWnd, button.m_hWnd, 0);
  EXPECT_TRUE(HasColour(normal, RGB(83, 92, 107)));
  EXPECT_TRUE(HasColour(pressed, RGB(250, 250, 250)));
  EXPECT_TRUE(HasColour(hover, RGB(200, 200, 200)));

  const RECT n = TextBox(normal, kPlain);
  const RECT p = TextBox(pressed, kPlain);
  const RECT h = TextBox(hover, kPlain);
  ASSERT_GT(n.right, n.left);
  EXPECT_EQ(p.left, n.left + 1);
  EXPECT_EQ(p.top, n.top + 1);
  EXPECT_EQ(h.left, n.left);
  EXPECT_EQ(h.top, n.top);
  // Centred between L + 8 and R - 5, and vertically around the middle.
  EXPECT_NEAR((n.left + n.right) / 2.0, (8 + kButtonWidth - 5) / 2.0, 2.0);
  EXPECT_NEAR((n.top + n.bottom) / 2.0, kButtonHeight / 2.0, 3.0);

  // An owner giving hover the pressed colour gets the shift while hovering too.
  button.m_hoverColour = button.m_pressedColour;
  const RECT shiftedHover = TextBox(test::DrawControl(host.m_hWnd, button.m_hWnd, 0), kPlain);
  EXPECT_EQ(shiftedHover.left, n.left + 1);
  EXPECT_EQ(shiftedHover.top, n.top + 1);

  // The offset moves the caption; an own caption rectangle ignores it.
  button.m_hover = 0;
  button.SetCaption(L"HI", 4, 3);
  const RECT offset = TextBox(test::DrawControl(host.m_hWnd, button.m_hWnd, 0), kPlain);
  EXPECT_EQ(offset.left, n.left + 2);  // centred in a rectangle 4 pixels narrower on the left
  EXPECT_EQ(offset.top, n.top + 3);
  button.m_ownCaptionRect = 1;
  button.m_captionRect = RECT{0, 0, 30, 16};
  const RECT own = TextBox(test::DrawControl(host.m_hWnd, button.m_hWnd, 0), kPlain);
  EXPECT_LT(own.right, 27);
  EXPECT_LT(own.top, n.top);
}

TEST_F(BitmapButton, LongCaptionEndsInsideTheButton) {
  constexpr std::uint32_t kPlain = 0x102030;
  CBitmap plain(test::MakeBitmap(kPictureWidth, kPictureHeight, [](int, int) { return kPlain; }));
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  button.SetBitmaps(plain, plain, plain, plain, kButtonRect.left, kButtonRect.top, kButtonRect.right,
                    kButtonRect.bottom);
  button.SetCaption(L"A caption far too long for this button", 0, 0);
  const RECT box = TextBox(test::DrawControl(host.m_hWnd, button.m_hWnd, 0), kPlain);
  EXPECT_GE(box.left, 8);
  EXPECT_LE(box.right, kButtonWidth - 5);
}

TEST_F(BitmapButton, SetCheckRepaintsOnlyOnChange) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  button.SetBitmaps(pictures.normal, pictures.hover, pictures.pressed, pictures.disabled, kButtonRect.left,
                    kButtonRect.top, kButtonRect.right, kButtonRect.bottom);
  button.UpdateWindow();
  test::Pump();
  ASSERT_FALSE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));
  button.SetCheck(0);
  EXPECT_FALSE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));
  button.SetCheck(1);
  EXPECT_TRUE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));
  EXPECT_EQ(button.m_selected, 1);
  button.UpdateWindow();
  button.SetCheck(1);
  EXPECT_FALSE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));
}

TEST_F(BitmapButton, ToolTipGetsOneTool) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  button.SetToolTipText(nullptr, true);
  EXPECT_EQ(button.ToolTip().m_hWnd, nullptr);
  button.SetToolTipText(L"first", false);
  button.SetToolTipText(L"second", true);
  ASSERT_NE(button.ToolTip().m_hWnd, nullptr);
  EXPECT_EQ(button.ToolTip().GetToolCount(), 1);

  CGDIBitmapBtn capture(BitmapButtonVariant::Capture);
  ASSERT_TRUE(capture.Create(RECT{100, 10, 150, 40}, &host, 1002));
  capture.SetToolTipText(L"ignored", true);
  EXPECT_TRUE(capture.ToolTip().m_hWnd == nullptr || capture.ToolTip().GetToolCount() == 0);
}

TEST_F(BitmapButton, HoverFollowsTheMouseWithTheCapture) {
  CGDIBitmapBtn button;
  ASSERT_TRUE(button.Create(kButtonRect, &host, 1001));
  ::SetForegroundWindow(host.m_hWnd);
  ::SetActiveWindow(host.m_hWnd);
  test::Pump();
  if (::GetActiveWindow() == nullptr) GTEST_SKIP() << "no active window on this display";

  // Dragging onto the button with the left button held does not give the hover look.
  button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(button.m_hover, 0);
  EXPECT_NE(::GetCapture(), button.m_hWnd);

  POINT inside{30, 20};
  ::ClientToScreen(host.m_hWnd, &inside);
  ::SetCursorPos(inside.x, inside.y);
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(button.m_hover, 1);
  EXPECT_EQ(::GetCapture(), button.m_hWnd);
  // The move is passed on to the parent in its own coordinates.
  const auto moves = host.Take(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().lParam, MAKELPARAM(30, 20));

  POINT outside{300, 200};
  ::ClientToScreen(host.m_hWnd, &outside);
  ::SetCursorPos(outside.x, outside.y);
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(280, 190));
  EXPECT_EQ(button.m_hover, 0);
  EXPECT_NE(::GetCapture(), button.m_hWnd);
}

}  // namespace
