#include "dialogs/progress_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressGeometry, ValuesOutOfRangeEmptyTheBar) {
  struct Case {
    long long value;
    int position;
  };
  const Case cases[] = {{0, 0}, {50, 50}, {100, 100}, {101, 0}, {-1, 0}, {1LL << 40, 0}};
  for (const Case& c : cases) EXPECT_EQ(ProgressPositionFor(c.value, 0, 100), c.position) << c.value;
  EXPECT_EQ(ProgressPositionFor(3, 5, 10), 5);
}

TEST(ProgressGeometry, FillEdgeMovesFromLeftToRight) {
  EXPECT_EQ(ProgressFillEdge(0, 0, 100, 59, 298), 59);
  EXPECT_EQ(ProgressFillEdge(50, 0, 100, 59, 298), 178);  // 59 + 50 * 239 / 100
  EXPECT_EQ(ProgressFillEdge(100, 0, 100, 59, 298), 298);
  EXPECT_EQ(ProgressFillEdge(7, 5, 15, 0, 100), 20);
}

TEST(ProgressGeometry, EmptyRangeShowsAnEmptyBar) {
  EXPECT_EQ(ProgressFillEdge(0, 0, 0, 59, 298), 59);
  EXPECT_EQ(ProgressFillEdge(5, 10, 3, 59, 298), 59);
}

TEST(ProgressGeometry, TextLayoutAndItsFallback) {
  const TextLayout stored = TextLayoutFromRect(35, 20, 280, 50);
  EXPECT_EQ(stored, (TextLayout{35, 20, 245, 30}));
  EXPECT_EQ(EffectiveProgressTextLayout(stored), stored);
  const TextLayout fallback{45, 40, 200, 25};
  EXPECT_EQ(EffectiveProgressTextLayout(TextLayoutFromRect(280, 20, 35, 50)), fallback);  // right left of left
  EXPECT_EQ(EffectiveProgressTextLayout(TextLayoutFromRect(35, 20, 36, 20)), fallback);   // no height
  EXPECT_EQ(EffectiveProgressTextLayout({}), fallback);                                   // never set
}

}  // namespace
