#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/geometry.h"

// The window layout as it stood when the overlay opened: visible top-level windows in the
// system's order, each with its visible children. Every record owns its children.
struct stWINDOW_INFO;
using CTypedSortableObList = std::vector<std::unique_ptr<stWINDOW_INFO>>;

struct stWINDOW_INFO {
  std::uintptr_t window = 0;
  Rect rect;  // screen coordinates
  CTypedSortableObList children;
};

// One insertion pass that puts every window before the siblings that enclose it, so that
// a button inside a group box is found before the group box.
void SortChildWindows(CTypedSortableObList& list);

// The deepest window under the point, from the first record (in list order) that holds it;
// the empty rectangle when none does.
Rect HitTestWindows(const CTypedSortableObList& list, int x, int y);
