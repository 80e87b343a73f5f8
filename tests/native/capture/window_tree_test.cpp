#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "capture/window_tree.h"

namespace {

std::unique_ptr<stWINDOW_INFO> Window(std::uintptr_t id, Rect rect,
                                      std::vector<std::unique_ptr<stWINDOW_INFO>> children = {}) {
  auto record = std::make_unique<stWINDOW_INFO>();
  record->window = id;
  record->rect = rect;
  record->children = std::move(children);
  return record;
}

CTypedSortableObList List(std::initializer_list<std::pair<std::uintptr_t, Rect>> windows) {
  CTypedSortableObList list;
  for (const auto& [id, rect] : windows) list.push_back(Window(id, rect));
  return list;
}

std::vector<std::uintptr_t> Order(const CTypedSortableObList& list) {
  std::vector<std::uintptr_t> ids;
  for (const auto& record : list) ids.push_back(record->window);
  return ids;
}

constexpr Rect kGroup{120, 120, 400, 300};
constexpr Rect kButton{150, 150, 250, 200};

TEST(SortChildWindows, PutsEnclosedWindowsBeforeTheirEnclosingSiblings) {
  struct Case {
    CTypedSortableObList list;
    std::vector<std::uintptr_t> sorted;
  };
  std::vector<Case> cases;
  cases.push_back({List({{1, kGroup}, {2, kButton}}), {2, 1}});
  cases.push_back({List({{2, kButton}, {1, kGroup}}), {2, 1}});
  // Two buttons in one group box, the box first.
  cases.push_back({List({{1, kGroup}, {2, kButton}, {3, {300, 150, 380, 200}}}), {3, 2, 1}});
  // Equal rectangles keep their order; disjoint ones are each moved to the front.
  cases.push_back({List({{1, {0, 0, 10, 10}}, {2, {0, 0, 10, 10}}}), {1, 2}});
  cases.push_back({List({{1, {0, 0, 10, 10}}, {2, {20, 0, 30, 10}}, {3, {40, 0, 50, 10}}}), {3, 2, 1}});
  // Touching the edge is not strictly inside.
  cases.push_back({List({{1, {0, 0, 10, 10}}, {2, {0, 0, 20, 20}}}), {2, 1}});
  for (Case& c : cases) {
    SortChildWindows(c.list);
    EXPECT_EQ(Order(c.list), c.sorted);
  }
}

TEST(HitTestWindows, FindsTheDeepestWindowOfTheFirstTopLevelThatHoldsThePoint) {
  for (bool groupFirst : {true, false}) {
    CTypedSortableObList children = groupFirst ? List({{11, kGroup}, {12, kButton}}) : List({{12, kButton}, {11, kGroup}});
    SortChildWindows(children);
    CTypedSortableObList tree;
    tree.push_back(Window(1, {100, 100, 500, 400}, std::move(children)));
    tree.push_back(Window(2, {0, 0, 1280, 1024}));  // a window below the dialog
    EXPECT_EQ(HitTestWindows(tree, 160, 160), kButton) << groupFirst;
    EXPECT_EQ(HitTestWindows(tree, 130, 130), kGroup) << groupFirst;
    EXPECT_EQ(HitTestWindows(tree, 450, 350), (Rect{100, 100, 500, 400})) << groupFirst;
    EXPECT_EQ(HitTestWindows(tree, 20, 20), (Rect{0, 0, 1280, 1024})) << groupFirst;
    // Right and bottom edges lie outside.
    EXPECT_EQ(HitTestWindows(tree, 250, 160), kGroup) << groupFirst;
    EXPECT_EQ(HitTestWindows(tree, 500, 150), (Rect{0, 0, 1280, 1024})) << groupFirst;
  }
}

TEST(HitTestWindows, TheLaterOfTwoOverlappingSiblingsWins) {
  CTypedSortableObList children = List({{1, {0, 0, 100, 100}}, {2, {50, 50, 150, 150}}});
  SortChildWindows(children);
  EXPECT_EQ(HitTestWindows(children, 75, 75), (Rect{50, 50, 150, 150}));
  EXPECT_EQ(HitTestWindows(children, 25, 25), (Rect{0, 0, 100, 100}));
}

TEST(HitTestWindows, GrandchildrenAndEmptyResults) {
  CTypedSortableObList inner = List({{3, {20, 20, 30, 30}}});
  CTypedSortableObList children;
  children.push_back(Window(2, {10, 10, 50, 50}, std::move(inner)));
  CTypedSortableObList tree;
  tree.push_back(Window(1, {0, 0, 100, 100}, std::move(children)));
  EXPECT_EQ(HitTestWindows(tree, 25, 25), (Rect{20, 20, 30, 30}));
  EXPECT_EQ(HitTestWindows(tree, 200, 200), Rect{});
  EXPECT_EQ(HitTestWindows(CTypedSortableObList{}, 1, 1), Rect{});
}

}  // namespace
