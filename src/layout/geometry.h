#pragma once

#include <algorithm>
#include <array>

// Pixels, as the windows and GDI use them: left and top inside, right and bottom outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool Contains(const Rect& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  constexpr bool Intersects(const Rect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
  constexpr Rect Bounds() const { return {0, 0, width, height}; }
};

// The outline of a region button: four corners in the order the polygon is built.
struct Quad {
  std::array<Point, 4> corners;
  // The pixels the polygon covers lie left of and above its largest coordinates.
  constexpr Rect BoundingBox() const {
    Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
    return box;
  }
};

// The three pictures of a skinned window, relative to the program folder.
struct SkinFiles {
  const char* normal;
  const char* down;
  const char* over;
};
