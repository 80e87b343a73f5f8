#pragma once

#include <array>
#include <string>

#include "layout/geometry.h"

// The display scale of a window: layout values are 100 % values (96 pixels per inch) and
// become device pixels only through this object, so that every rectangle, outline, font and
// picture of a window agrees at every scale.
class Scale {
 public:
  static constexpr int kBaseDpi = 96;

  constexpr Scale() = default;
  constexpr explicit Scale(int dpi) : dpi_(dpi > 0 ? dpi : kBaseDpi) {}
  // A scale given in percent (125 is 120 DPI).
  static constexpr Scale FromPercent(int percent) { return Scale(percent * kBaseDpi / 100); }

  constexpr int Dpi() const { return dpi_; }
  constexpr int Percent() const { return dpi_ * 100 / kBaseDpi; }
  constexpr double Factor() const { return static_cast<double>(dpi_) / kBaseDpi; }
  constexpr bool IsIdentity() const { return dpi_ == kBaseDpi; }

  // Rounds to the nearest pixel, halves away from zero, as MulDiv does; edges are scaled
  // one by one, so that neighbouring rectangles stay neighbours.
  constexpr int operator()(int value) const {
    const long long product = static_cast<long long>(value) * dpi_;
    return static_cast<int>(product >= 0 ? (product + kBaseDpi / 2) / kBaseDpi
                                         : -((-product + kBaseDpi / 2) / kBaseDpi));
  }
  constexpr Point operator()(Point p) const { return {(*this)(p.x), (*this)(p.y)}; }
  constexpr Size operator()(Size s) const { return {(*this)(s.width), (*this)(s.height)}; }
  constexpr Rect operator()(const Rect& r) const {
    return {(*this)(r.left), (*this)(r.top), (*this)(r.right), (*this)(r.bottom)};
  }
  constexpr Quad operator()(const Quad& q) const {
    Quad scaled = q;
    for (Point& corner : scaled.corners) corner = (*this)(corner);
    return scaled;
  }
  // A device pixel back in 100 % units (for points the system hands over).
  constexpr int Unscale(int pixels) const {
    const long long product = static_cast<long long>(pixels) * kBaseDpi;
    return static_cast<int>(product >= 0 ? (product + dpi_ / 2) / dpi_ : -((-product + dpi_ / 2) / dpi_));
  }

  constexpr bool operator==(const Scale& other) const { return dpi_ == other.dpi_; }

 private:
  int dpi_ = kBaseDpi;
};

// The scales the generator draws every picture at, in percent.
inline constexpr std::array<int, 4> kSkinSetPercents = {100, 125, 150, 200};

// The picture set a window at this scale loads: the one drawn for its scale or, between two,
// the next larger one (reduced by the loader), and the largest one above all of them.
int SkinSetPercent(const Scale& scale);

// Where the set for a scale keeps a picture: "skins\x.bmp" at 100 %, "skins\150\x.bmp" at
// 150 %. Paths outside the skins folder are returned unchanged.
std::string SkinPathForPercent(const char* programPath, int percent);
