#pragma once

#include <string>
#include <vector>

#include "layout/geometry.h"

// Every skinned picture a window paints as its background, with the controls cut from it.
// One list for the generator (what to draw) and the tests (does everything fit).
struct SkinWindowLayout {
  std::string name;
  Size picture;
  // Where the controls must lie: the picture, or less where the window is made smaller.
  Rect usableArea;
  std::vector<Rect> controls;
};

std::vector<SkinWindowLayout> SkinWindowLayouts();

// A child window placed inside another window's picture.
struct ChildPlacement {
  std::string child;
  std::string parent;
  Rect rect;  // in the parent's client pixels
};

std::vector<ChildPlacement> ChildPlacements();
