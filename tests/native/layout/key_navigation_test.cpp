// Arrow keys on the keyboard picture: each arrow reaches the key a user sees next in that
// direction, stays put at the picture's edges, and every key can be reached.
#include <gtest/gtest.h>

#include <queue>
#include <string>
#include <vector>

#include "layout/key_navigation.h"

namespace {

// Keys whose legend is not unique on the picture, or empty, by their key position.
struct Alias {
  std::string_view name;
  int position;
};
constexpr Alias kAliases[] = {
    {"Space", 42},    {"LShift", 29},   {"RShift", 55},  {"LCtrl", 38},   {"RCtrl", 14},   {"LAlt", 20},
    {"RAlt", 4},      {"LWin", 43},     {"RWin", 10},    {"Enter", 24},   {"NumEnter", 134}, {"Num0", 119},
    {"Num1", 110},    {"Num2", 118},    {"Num3", 126},   {"Num4", 109},   {"Num5", 117},   {"Num6", 125},
    {"Num7", 108},    {"Num8", 116},    {"Num9", 124},   {"Num/", 115},   {"Num*", 123},   {"Num-", 131},
    {"Num+", 132},    {"Num.", 127},    {"1", 1},        {"2", 137},      {"3", 9},        {"7", 61},
    {"/", 95},        {"`", 57},        {"-", 65},       {"Backslash", 100},
};

// The picture index of a key: an alias, else the last line of its legend (the G keys after the
// key buttons).
std::size_t Key(std::string_view name) {
  for (const Alias& alias : kAliases) {
    if (alias.name != name) continue;
    for (std::size_t i = 0; i < kKeyButtons.size(); ++i)
      if (kKeyButtons[i].position == alias.position) return i;
  }
  std::size_t found = kNavigableKeyCount;
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i) {
    std::string_view legend = kKeyButtons[i].legend;
    legend = legend.substr(legend.rfind('\n') == std::string_view::npos ? 0 : legend.rfind('\n') + 1);
    if (legend != name) continue;
    EXPECT_EQ(found, kNavigableKeyCount) << name << " is not unique: give it an alias";
    found = i;
  }
  for (std::size_t i = 0; i < kGKeyButtons.size(); ++i)
    if (kGKeyButtons[i].legend == name) found = kKeyButtons.size() + i;
  EXPECT_NE(found, kNavigableKeyCount) << "no key " << name;
  return found;
}

std::string_view ArrowName(Arrow arrow) {
  switch (arrow) {
    case Arrow::Left: return "Left";
    case Arrow::Right: return "Right";
    case Arrow::Up: return "Up";
    case Arrow::Down: return "Down";
  }
  return "?";
}

TEST(KeyNavigation, ArrowsReachTheNeighbourOnThePicture) {
  const struct {
    std::string_view start;
    Arrow arrow;
    std::string_view expected;
  } cases[] = {
      // Along a row and between rows.
      {"A", Arrow::Right, "S"},
      {"S", Arrow::Left, "A"},
      {"A", Arrow::Left, "Caps"},
      {"A", Arrow::Up, "Q"},
      {"Q", Arrow::Down, "A"},
      {"Esc", Arrow::Down, "`"},
      {"`", Arrow::Up, "Esc"},
      {"F1", Arrow::Down, "2"},
      {"Backspace", Arrow::Up, "F12"},
      {"Backspace", Arrow::Down, "Backslash"},
      {"Tab", Arrow::Right, "Q"},
      {"Enter", Arrow::Left, "'"},
      // The wide space bar: the nearest key of the row above, and back.
      {"Space", Arrow::Up, "B"},
      {"B", Arrow::Down, "Space"},
      {"Space", Arrow::Left, "LAlt"},
      {"Space", Arrow::Right, "RAlt"},
      {"Z", Arrow::Down, "LAlt"},
      // The arrow cluster.
      {"↑", Arrow::Down, "↓"},
      {"↓", Arrow::Up, "↑"},
      {"←", Arrow::Right, "↓"},
      {"↓", Arrow::Right, "→"},
      {"→", Arrow::Left, "↓"},
      {"←", Arrow::Left, "RCtrl"},
      {"↑", Arrow::Up, "End"},
      {"→", Arrow::Right, "Num0"},
      {"↑", Arrow::Right, "Num1"},
      // The number pad, its tall keys included.
      {"Num7", Arrow::Right, "Num8"},
      {"Num7", Arrow::Up, "Num"},
      {"Num7", Arrow::Left, "PgDn"},
      {"PgUp", Arrow::Right, "Num"},
      {"Num9", Arrow::Right, "Num+"},
      {"Num6", Arrow::Right, "Num+"},
      {"Num-", Arrow::Down, "Num+"},
      {"Num+", Arrow::Up, "Num-"},
      {"Num+", Arrow::Down, "NumEnter"},
      {"Num3", Arrow::Down, "Num."},
      {"Num1", Arrow::Down, "Num0"},
      {"Num4", Arrow::Left, "Enter"},
      {"Num.", Arrow::Right, "NumEnter"},
      // The G keys above the function row.
      {"Esc", Arrow::Up, "G1"},
      {"G1", Arrow::Right, "G2"},
      {"G1", Arrow::Down, "F1"},
      {"G5", Arrow::Down, "F5"},
      // The edges: nothing beyond, the focus stays.
      {"Esc", Arrow::Left, "Esc"},
      {"Caps", Arrow::Left, "Caps"},
      {"LCtrl", Arrow::Down, "LCtrl"},
      {"Space", Arrow::Down, "Space"},
      {"Pause", Arrow::Right, "Pause"},
      {"Num-", Arrow::Right, "Num-"},
      {"NumEnter", Arrow::Down, "NumEnter"},
      {"G1", Arrow::Up, "G1"},
      {"G5", Arrow::Right, "G5"},
      {"F12", Arrow::Up, "F12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArrowNeighbour(kPictureKeyRects, Key(c.start), c.arrow), Key(c.expected))
        << c.start << " + " << ArrowName(c.arrow) << " should give " << c.expected;
  }
}

TEST(KeyNavigation, EveryKeyIsReachableFromEsc) {
  std::vector<bool> seen(kNavigableKeyCount, false);
  std::queue<std::size_t> waiting;
  waiting.push(Key("Esc"));
  seen[waiting.front()] = true;
  while (!waiting.empty()) {
    const std::size_t at = waiting.front();
    waiting.pop();
    for (Arrow arrow : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down}) {
      const std::size_t next = ArrowNeighbour(kPictureKeyRects, at, arrow);
      ASSERT_LT(next, kNavigableKeyCount);
      if (!seen[next]) waiting.push(next);
      seen[next] = true;
    }
  }
  for (std::size_t i = 0; i < kNavigableKeyCount; ++i) {
    const std::string_view legend = i < kKeyButtons.size() ? kKeyButtons[i].legend : kGKeyButtons[i - kKeyButtons.size()].legend;
    EXPECT_TRUE(seen[i]) << "key " << i << " (" << legend << ") cannot be reached with the arrows";
  }
}

TEST(KeyNavigation, LeftUndoesRightAlongEveryRow) {
  // Moving one way and back returns to the start wherever the rows are plain rows of keys.
  for (std::string_view name : {"Q", "W", "A", "S", "D", "Z", "X", "F1", "F2", "2", "3", "Num8", "Num5"}) {
    const std::size_t start = Key(name);
    const std::size_t right = ArrowNeighbour(kPictureKeyRects, start, Arrow::Right);
    EXPECT_EQ(ArrowNeighbour(kPictureKeyRects, right, Arrow::Left), start) << name;
  }
}

TEST(KeyNavigation, AStartOutsideTheListStaysWhereItIs) {
  EXPECT_EQ(ArrowNeighbour(kPictureKeyRects, kNavigableKeyCount, Arrow::Right), kNavigableKeyCount);
  EXPECT_EQ(ArrowNeighbour({}, 0, Arrow::Down), 0u);
}

TEST(KeyNavigation, SharedSpanWinsOverANearerKeyBesideIt) {
  // A small fixture: the key straight below is further than the one diagonally below, and is
  // still the one Down reaches.
  const Rect keys[] = {
      {0, 0, 10, 10},    // start
      {12, 12, 22, 22},  // diagonally below, nearer
      {0, 40, 10, 50},   // straight below, further
  };
  EXPECT_EQ(ArrowNeighbour(keys, 0, Arrow::Down), 2u);
  // Nothing shares the span to the right: the focus stays.
  EXPECT_EQ(ArrowNeighbour(keys, 2, Arrow::Right), 2u);
}

}  // namespace
