#include <gtest/gtest.h>

#include <string>

#include "lighting/component_text.h"

namespace {

TEST(ComponentText, TypedTextsAndWhatTheyDo) {
  using enum ComponentTextAction;
  const struct {
    std::u16string text;
    ComponentTextAction action;
    int value;
  } cases[] = {
      {u"", None, 0},        {u"-", None, 0},      {u"x12", None, 0},    {u" 12", None, 0},
      {u"0", Take, 0},       {u"120", Take, 120},  {u"255", Take, 255},  {u"007", Take, 7},
      {u"12a", Take, 12},    {u"-0", Take, 0},     {u"256", Set255, 256}, {u"300", Set255, 300},
      {u"999", Set255, 999}, {u"-5", SetZero, -5}, {u"-99", SetZero, -99},
      {u"99999999999999", Set255, 9999999},  // a longer text than the edit allows stays bounded
  };
  for (const auto& c : cases) {
    const ComponentText read = ReadComponentText(c.text);
    EXPECT_EQ(read.action, c.action) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(read.value, c.value) << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
