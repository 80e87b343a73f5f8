// The layout tables: every control fits the picture it is cut from, pages fit the windows
// that hold them, and the keyboard picture agrees with the key model.
#include <gtest/gtest.h>

#include <set>

#include "layout/key_setting_layout.h"
#include "layout/keyboard_page_layout.h"
#include "layout/lighting_page_layout.h"
#include "layout/resource_ids.h"
#include "layout/skin_windows.h"
#include "model/key_codes.h"

namespace {

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

const SkinWindowLayout* FindWindow(const std::vector<SkinWindowLayout>& windows, const std::string& name) {
  for (const SkinWindowLayout& window : windows) {
    if (window.name == name) return &window;
  }
  return nullptr;
}

TEST(SkinLayout, EveryControlLiesInsideItsWindowsPicture) {
  for (const SkinWindowLayout& window : SkinWindowLayouts()) {
    EXPECT_TRUE(window.picture.Bounds().Contains(window.usableArea)) << window.name;
    EXPECT_FALSE(window.controls.empty()) << window.name;
    for (const Rect& control : window.controls) {
      EXPECT_GT(control.Width(), 0) << window.name << " " << Describe(control);
      EXPECT_GT(control.Height(), 0) << window.name << " " << Describe(control);
      EXPECT_TRUE(window.usableArea.Contains(control)) << window.name << " " << Describe(control);
    }
  }
}

TEST(SkinLayout, ChildPagesFitTheirParents) {
  auto windows = SkinWindowLayouts();
  for (const ChildPlacement& child : ChildPlacements()) {
    const SkinWindowLayout* parent = FindWindow(windows, child.parent);
    ASSERT_NE(parent, nullptr) << child.parent;
    EXPECT_TRUE(parent->picture.Bounds().Contains(child.rect)) << child.child << " in " << child.parent;
  }
}

TEST(SkinLayout, EditorPicturesCoverTheAreaTheDialogGivesThem) {
  EXPECT_GE(kEditorSize.width, kEditorArea.Width());
  EXPECT_GE(kEditorSize.height, kEditorArea.Height());
}

TEST(KeyboardLayout, KeysFollowTheKeyModelInButtonOrder) {
  ASSERT_EQ(kKeyButtons.size(), kPictureKeys.size());
  for (size_t i = 0; i < kKeyButtons.size(); ++i) {
    EXPECT_EQ(kKeyButtons[i].position, kPictureKeys[i].position) << "button " << i;
  }
  for (size_t i = 0; i < kGKeyButtons.size(); ++i) {
    EXPECT_EQ(kGKeyButtons[i].position, kGKeyPositions[i]) << "G" << i + 1;
  }
}

TEST(KeyboardLayout, PositionsAreDistinctAndInRange) {
  std::set<int> positions;
  for (const KeyButtonLayout& key : kKeyButtons) positions.insert(key.position);
  for (const GKeyLayout& key : kGKeyButtons) positions.insert(key.position);
  EXPECT_EQ(positions.size(), kKeyButtons.size() + kGKeyButtons.size());
  EXPECT_GE(*positions.begin(), 0);
  EXPECT_LT(*positions.rbegin(), 160);
}

// Overlapping buttons would steal each other's clicks and draw over each other's caps.
template <typename Items, typename RectOf>
void ExpectNoOverlap(const Items& items, RectOf rectOf, const char* what) {
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      EXPECT_FALSE(rectOf(items[i]).Intersects(rectOf(items[j]))) << what << " " << i << " and " << j;
    }
  }
}

TEST(KeyboardLayout, ButtonsDoNotOverlap) {
  ExpectNoOverlap(kKeyButtons, [](const KeyButtonLayout& k) { return k.rect; }, "keys");
  ExpectNoOverlap(kColourSwatches, [](const ColourSwatch& s) { return s.rect; }, "swatches");
  ExpectNoOverlap(kLightingModeButtons, [](const LightingModeButton& m) { return m.rect; }, "modes");
  ExpectNoOverlap(kAdvancedRows, [](const AdvancedRowLayout& r) { return r.pathField; }, "path fields");
}

TEST(KeyboardLayout, EveryKeyHasALegendExceptTheSpaceBar) {
  for (const KeyButtonLayout& key : kKeyButtons) {
    EXPECT_EQ(key.legend.empty(), key.position == 42) << key.position;
  }
}

TEST(LightingLayout, SliderThumbFitsEveryTrack) {
  for (const ColourSliderLayout& slider : kColourSliders) {
    EXPECT_LE(kSliderThumbSize.height, slider.track.Height()) << slider.controlId;
    EXPECT_LT(kSliderThumbSize.width, slider.track.Width()) << slider.controlId;
  }
}

TEST(ResourceLayout, ScrollBarSkinIsANineByThreeGridOfItsCells) {
  EXPECT_EQ(kScrollBarSkinSize.width / 9, kScrollBarCell);
  EXPECT_EQ(kScrollBarSkinSize.height, 3 * kScrollBarCell);
}

TEST(ResourceLayout, PopupBackgroundHoldsItsFourCorners) {
  EXPECT_GT(kPopupBackgroundSize.width, 64);
  EXPECT_GT(kPopupBackgroundSize.height, 64);
}

TEST(ResourceLayout, ListPicturesFitThePopupsPictureColumn) {
  EXPECT_LE(kLanguageListPictureSize.width, 25);
  EXPECT_LE(kLanguageListPictureSize.height, 22);
}

}  // namespace
