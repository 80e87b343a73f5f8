#include "framework/accessible_roles.h"

#include <gtest/gtest.h>

namespace {

using K = AccessibleKind;
namespace m = msaa;

AccessibleFlags Flags(std::initializer_list<bool AccessibleFlags::*> on, bool focusable = true) {
  AccessibleFlags flags;
  flags.focusable = focusable;
  for (auto field : on) flags.*field = true;
  return flags;
}

TEST(AccessibleRoles, EachKindHasItsRole) {
  const struct {
    K kind;
    std::uint32_t role;
  } rows[] = {
      {K::Client, 0x0A},      {K::PushButton, 0x2B}, {K::PageTab, 0x25},    {K::CheckBox, 0x2C},
      {K::RadioButton, 0x2D}, {K::Edit, 0x2A},       {K::List, 0x21},       {K::ListItem, 0x22},
      {K::Slider, 0x33},      {K::ScrollBar, 0x03},  {K::Menu, 0x0B},       {K::MenuItem, 0x0C},
      {K::ProgressBar, 0x30}, {K::StaticText, 0x29}, {K::Graphic, 0x28},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AccessibleRole(row.kind), row.role) << static_cast<int>(row.kind);
  }
}

TEST(AccessibleRoles, StateOfEachKindAndFlags) {
  using F = AccessibleFlags;
  const struct {
    const char* what;
    K kind;
    AccessibleFlags flags;
    std::uint32_t state;
  } rows[] = {
      {"idle button", K::PushButton, Flags({}), m::kStateFocusable},
      {"focused button", K::PushButton, Flags({&F::focused}), m::kStateFocusable | m::kStateFocused},
      {"held button", K::PushButton, Flags({&F::pressed}), m::kStateFocusable | m::kStatePressed},
      {"toggle button on", K::PushButton, Flags({&F::checked}), m::kStateFocusable | m::kStateChecked},
      {"default button", K::PushButton, Flags({&F::isDefault}), m::kStateFocusable | m::kStateDefault},
      {"hovered button", K::PushButton, Flags({&F::hot}), m::kStateFocusable | m::kStateHotTracked},
      // A disabled control is neither focusable nor focused, nor hot, whatever it says.
      {"disabled focused button", K::PushButton, Flags({&F::unavailable, &F::focused, &F::hot}),
       m::kStateUnavailable},
      {"hidden button", K::PushButton, Flags({&F::invisible, &F::focused}), m::kStateInvisible},
      {"button that never takes focus", K::PushButton, Flags({&F::focused}, false), 0},
      {"chosen tab", K::PageTab, Flags({&F::selected}),
       m::kStateFocusable | m::kStateSelectable | m::kStateSelected},
      {"other tab", K::PageTab, Flags({}), m::kStateFocusable | m::kStateSelectable},
      {"disabled tab", K::PageTab, Flags({&F::unavailable}), m::kStateUnavailable},
      {"check box on", K::CheckBox, Flags({&F::checked}), m::kStateFocusable | m::kStateChecked},
      {"check box off, focused", K::CheckBox, Flags({&F::focused}), m::kStateFocusable | m::kStateFocused},
      {"swatch chosen", K::RadioButton, Flags({&F::checked, &F::selected}),
       m::kStateFocusable | m::kStateSelectable | m::kStateSelected | m::kStateChecked},
      {"list row selected", K::ListItem, Flags({&F::selected, &F::focused}),
       m::kStateFocusable | m::kStateFocused | m::kStateSelectable | m::kStateSelected},
      {"list", K::List, Flags({&F::focused}), m::kStateFocusable | m::kStateFocused},
      {"slider", K::Slider, Flags({&F::checked, &F::selected}), m::kStateFocusable},
      {"edit", K::Edit, Flags({&F::pressed}), m::kStateFocusable},
      {"menu item ticked", K::MenuItem, Flags({&F::checked, &F::hot}),
       m::kStateFocusable | m::kStateChecked | m::kStateHotTracked},
      // What cannot take input is never focusable; texts and progress are read-only.
      {"static text", K::StaticText, Flags({&F::focused, &F::checked, &F::selected}), m::kStateReadOnly},
      {"progress", K::ProgressBar, Flags({&F::pressed}), m::kStateReadOnly},
      {"picture", K::Graphic, Flags({&F::focused}), 0},
      {"page", K::Client, Flags({&F::focused}), 0},
      {"popup list", K::Menu, Flags({&F::invisible}), m::kStateInvisible},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AccessibleState(row.kind, row.flags), row.state) << row.what;
  }
}

TEST(AccessibleRoles, InputKindsAndActions) {
  for (K kind : {K::PushButton, K::PageTab, K::CheckBox, K::RadioButton, K::Edit, K::List, K::ListItem, K::Slider,
                 K::ScrollBar, K::MenuItem}) {
    EXPECT_TRUE(AccessibleKindTakesInput(kind)) << static_cast<int>(kind);
  }
  for (K kind : {K::Client, K::Menu, K::ProgressBar, K::StaticText, K::Graphic}) {
    EXPECT_FALSE(AccessibleKindTakesInput(kind)) << static_cast<int>(kind);
  }
  EXPECT_EQ(AccessibleDefaultActionVerb(K::PushButton, false), u"Press");
  EXPECT_EQ(AccessibleDefaultActionVerb(K::CheckBox, false), u"Check");
  EXPECT_EQ(AccessibleDefaultActionVerb(K::CheckBox, true), u"Uncheck");
  EXPECT_EQ(AccessibleDefaultActionVerb(K::PageTab, false), u"Switch");
  EXPECT_TRUE(AccessibleDefaultActionVerb(K::StaticText, false).empty());
}

TEST(AccessibleRoles, NamesAreCleanedOfWhatAReaderCannotSpeak) {
  const struct {
    std::u16string in;
    std::u16string out;
  } rows[] = {
      {u"Apply", u"Apply"},
      {u"  Num\t7 ", u"Num 7"},
      {u"Line one\r\nline two", u"Line one line two"},
      {std::u16string(u"A\0B", 3), u"A B"},
      {u"\u00C4nderung", u"\u00C4nderung"},
      {std::u16string{u'x', char16_t(0xD800), u'y'}, u"x y"},  // lone high surrogate
      {std::u16string{u'x', char16_t(0xDC00)}, u"x"},          // lone low surrogate at the end
      {u"\U0001F600 ok", u"\U0001F600 ok"},   // a pair stays
      {u"a\uFFFEb\uFFFF", u"a b"},
      {u"\u0085next\u2028line", u"next line"},
      {u"", u""},
      {u" \t ", u""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CleanAccessibleText(row.in), row.out);
  }
}

}  // namespace
