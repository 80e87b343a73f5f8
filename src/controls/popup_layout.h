#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/geometry.h"
#include "layout/scale.h"

// Vertical layout of the popup list: items 22 pixels high from y = 6, separators 4
// pixels; the window is 116 wide and 3 pixels taller than the last item's end. These are
// 100 % values; every edge goes through the scale.
struct PopupListLayout {
  std::vector<Rect> items;
  int width = 116;
  int height = 9;
};
PopupListLayout LayoutPopupList(const std::vector<bool>& separators, const Scale& scale = Scale());
// Where the text and the picture of an item go, at the scale.
inline constexpr int kPopupTextLeft = 30;
inline constexpr int kPopupTextRight = 112;
inline constexpr int kPopupPictureColumn = 25;
inline constexpr int kPopupFontHeight = 12;
inline constexpr int kPopupSliceEdge = 32;

// Hover: the index of the highlighted item after the pointer moved to (x, y), and whether
// the highlight changed. Separators are never highlighted.
struct HoverChange {
  int hover;
  bool changed;
};
HoverChange UpdatePopupHover(const PopupListLayout& layout, const std::vector<bool>& separators, int hover, int x,
                             int y);

// Nine-slice: where each of the nine pieces of a w x h picture goes; the corners are
// sourceEdge pixels in the picture and destinationEdge pixels in the window (32 at 100 %).
struct SlicePiece {
  Rect source;
  Rect destination;
};
std::vector<SlicePiece> NineSlicePieces(int pictureWidth, int pictureHeight, const Rect& destination,
                                        int sourceEdge = kPopupSliceEdge, int destinationEdge = kPopupSliceEdge);

// Pixel walks of the popup composition over 32-bit 0xAARRGGBB pixels.
inline constexpr std::uint32_t kMagenta = 0x00FF00FF;
// Magenta becomes fully transparent (all zero); anything else becomes opaque, with black
// first turned into blue 1 so that it survives the black colour key.
void MakeMagentaTransparent(std::uint32_t* pixels, std::size_t count);
// Black (ignoring alpha) becomes blue 1.
void KeepBlackVisible(std::uint32_t* pixels, std::size_t count);
// For the black colour key: black pixels fully transparent, all others opaque, so that
// systems that honour the alpha channel of the picture show the same as the key.
void AlphaFromBlackKey(std::uint32_t* pixels, std::size_t count);

// Runs of pixels that are not of the key colour in one row: [x0, x1) pairs.
struct PixelRun {
  int x0;
  int x1;
  bool operator==(const PixelRun&) const = default;
};
// Key colour RGB(228, 0, 127) as a 0x00RRGGBB pixel value (alpha ignored).
inline constexpr std::uint32_t kRegionKeyColour = 0x00E4007F;
void FindOpaqueRuns(const std::uint32_t* row, int width, std::vector<PixelRun>& runs);
