#include "controls/button_looks.h"

#include <gtest/gtest.h>

namespace {

struct LookCase {
  const char* name;
  BitmapButtonVariant variant;
  BitmapButtonState state;
  BitmapButtonLook look;
};

constexpr auto kConfig = BitmapButtonVariant::Config;
constexpr auto kCapture = BitmapButtonVariant::Capture;
using P = ButtonPicture;
using C = CaptionColour;

// state: selectable, selected, pressed, disabled, hover
const LookCase kLookCases[] = {
    {"selected wins over hover", kConfig, {false, true, false, false, true}, {P::Pressed, C::Pressed, true}},
    {"pressed", kConfig, {false, false, true, false, false}, {P::Pressed, C::Pressed, true}},
    {"pressed wins over disabled", kConfig, {false, false, true, true, false}, {P::Pressed, C::Pressed, true}},
    {"hover", kConfig, {false, false, false, false, true}, {P::Hover, C::Hover, true}},
    {"hover wins over disabled", kConfig, {false, false, false, true, true}, {P::Hover, C::Hover, true}},
    {"disabled", kConfig, {false, false, false, true, false}, {P::Disabled, C::Normal, false}},
    {"normal", kConfig, {false, false, false, false, false}, {P::Normal, C::Normal, false}},
    {"selectable selected under the cursor", kConfig, {true, true, false, false, true}, {P::Pressed, C::Pressed, true}},
    {"selectable never hovers", kConfig, {true, false, false, false, true}, {P::Normal, C::Normal, true}},
    {"selectable pressed but unselected", kConfig, {true, false, true, false, false}, {P::Normal, C::Normal, true}},
    {"selectable disabled", kConfig, {true, false, false, true, false}, {P::Disabled, C::Normal, false}},
    {"capture: selected mark alone", kCapture, {false, true, false, false, false}, {P::Normal, C::Normal, false}},
    {"capture: pressed", kCapture, {false, false, true, false, false}, {P::Pressed, C::Pressed, false}},
    {"capture: hover", kCapture, {false, false, false, false, true}, {P::Hover, C::Hover, false}},
    {"capture: selectable selected", kCapture, {true, true, false, false, false}, {P::Pressed, C::Pressed, false}},
};

TEST(BitmapButtonLook, FollowsTheDrawingTable) {
  for (const LookCase& c : kLookCases) {
    SCOPED_TRACE(c.name);
    const BitmapButtonLook look = ChooseBitmapButtonLook(c.variant, c.state);
    EXPECT_EQ(look.picture, c.look.picture);
    EXPECT_EQ(look.colour, c.look.colour);
    EXPECT_EQ(look.notify, c.look.notify);
  }
}

TEST(BitmapButtonCaption, RectanglesAndPressedShift) {
  const Rect client{0, 0, 64, 30};
  CaptionPlacement centred;
  // top = 30 / 2 - 15 / 2 = 15 - 7 = 8
  EXPECT_EQ(CaptionRect(client, 15, centred, false), (Rect{8, 8, 59, 30}));
  EXPECT_EQ(CaptionRect(client, 15, centred, true), (Rect{9, 9, 60, 31}));
  centred.offsetX = 3;
  centred.offsetY = -2;
  EXPECT_EQ(CaptionRect(client, 15, centred, false), (Rect{11, 6, 59, 30}));
  // An odd client height truncates each half separately: 31 / 2 - 15 / 2 = 15 - 7.
  EXPECT_EQ(CaptionRect({0, 0, 64, 31}, 15, {}, false).top, 8);

  CaptionPlacement own;
  own.ownRect = true;
  own.rect = {10, 4, 50, 20};
  own.offsetX = 7;  // not used with an own rectangle
  EXPECT_EQ(CaptionRect(client, 15, own, false), (Rect{15, 4, 45, 20}));
  EXPECT_EQ(CaptionRect(client, 15, own, true), (Rect{16, 5, 46, 21}));
}

TEST(BitmapButtonCaption, MarginsAndShiftAreTheButtonsToScale) {
  // At 200 % the button gives margins 16 and 10 and a shift of 2.
  CaptionPlacement centred;
  centred.leftMargin = 16;
  centred.sideMargin = 10;
  centred.pressShift = 2;
  EXPECT_EQ(CaptionRect({0, 0, 128, 60}, 30, centred, false), (Rect{16, 15, 118, 60}));
  EXPECT_EQ(CaptionRect({0, 0, 128, 60}, 30, centred, true), (Rect{18, 17, 120, 62}));
  CaptionPlacement own = centred;
  own.ownRect = true;
  own.rect = {20, 8, 100, 40};
  EXPECT_EQ(CaptionRect({0, 0, 128, 60}, 30, own, false), (Rect{30, 8, 90, 40}));
}

TEST(RegionButtonLook, FirstMatchingRowApplies) {
  struct Case {
    bool selected, disabled, pressed, hover;
    RegionButtonLook look;
  };
  const Case cases[] = {
      {true, true, true, true, {P::Pressed, HintNotice::Show}},
      {false, true, true, true, {P::Disabled, HintNotice::None}},
      {false, false, true, true, {P::Pressed, HintNotice::None}},
      {false, false, false, true, {P::Hover, HintNotice::Show}},
      {false, false, false, false, {P::Normal, HintNotice::Clear}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseRegionButtonLook(c.selected, c.disabled, c.pressed, c.hover), c.look)
        << c.selected << c.disabled << c.pressed << c.hover;
  }
}

TEST(RegionButtonHit, TwoPixelMarginInsideTheBox) {
  EXPECT_FALSE(InsideRegionButtonMargin(20, 10, 1, 5));
  EXPECT_TRUE(InsideRegionButtonMargin(20, 10, 2, 2));
  EXPECT_TRUE(InsideRegionButtonMargin(20, 10, 17, 7));
  EXPECT_FALSE(InsideRegionButtonMargin(20, 10, 18, 5));
  EXPECT_FALSE(InsideRegionButtonMargin(20, 10, 5, 8));
  EXPECT_FALSE(InsideRegionButtonMargin(4, 4, 2, 2));  // nothing left of a tiny box
}

}  // namespace
