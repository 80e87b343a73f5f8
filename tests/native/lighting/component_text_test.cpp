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

namespace {

// "300" typed into an edit that held "12": "3", "30", "300" are one typing, so the rejected
// "300" goes back to the value from before "3", not to the 30 that "30" took on the way.
TEST(ComponentText, OnlyAGrowingTextContinuesTheTyping) {
  const struct {
    std::u16string previous;
    std::u16string text;
    bool continues;
  } cases[] = {
      {u"", u"3", true},     {u"3", u"30", true},    {u"30", u"300", true},  {u"", u"300", true},
      {u"12", u"3", false},  {u"300", u"30", false}, {u"30", u"30", false},  {u"30", u"40", false},
      {u"30", u"130", false}, {u"30", u"", false},   {u"-", u"-5", true},    {u"5", u"-5", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContinuesTyping(c.previous, c.text), c.continues)
        << std::string(c.previous.begin(), c.previous.end()) << " -> " << std::string(c.text.begin(), c.text.end());
  }
}

}  // namespace
