#pragma once

#include <windows.h>

#include "capture/window_tree.h"

// The visible windows as they stand now, taken once when the overlay opens, so that a
// mouse move costs a walk of this tree rather than questions to the system.
class CWindowHelper {
 public:
  void Build();
  RECT HitTest(POINT point) const;
  const CTypedSortableObList& TopLevel() const { return topLevel_; }

 private:
  CTypedSortableObList topLevel_;
};
