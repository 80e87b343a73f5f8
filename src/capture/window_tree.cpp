#include "capture/window_tree.h"

#include <iterator>

namespace {
bool StrictlyInside(const Rect& inner, const Rect& outer) {
  return inner.left > outer.left && inner.top > outer.top && inner.right < outer.right && inner.bottom < outer.bottom;
}
}  // namespace

void SortChildWindows(CTypedSortableObList& list) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Rect& own = list[i]->rect;
    std::size_t stop = 0;  // the front, when nothing ahead is enclosed by this one
    for (std::size_t j = i; j-- > 0;) {
      if (list[j]->rect == own || StrictlyInside(list[j]->rect, own)) {
        stop = j + 1;
        break;
      }
    }
    if (stop == i) continue;
    std::unique_ptr<stWINDOW_INFO> moving = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(stop), std::move(moving));
  }
}

Rect HitTestWindows(const CTypedSortableObList& list, int x, int y) {
  for (const auto& record : list) {
    if (!record->rect.Contains(x, y)) continue;
    const Rect child = HitTestWindows(record->children, x, y);
    if (child.Width() > 0 && child.Height() > 0) return child;
    return record->rect;
  }
  return {};
}
