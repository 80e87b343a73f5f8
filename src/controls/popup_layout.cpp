#include "controls/popup_layout.h"

PopupListLayout LayoutPopupList(const std::vector<bool>& separators, const Scale& scale) {
  PopupListLayout layout;
  auto at = [&](int left, int top, int right, int bottom) {
    return Rect{scale(left), scale(top), scale(right), scale(bottom)};
  };
  int y = 6;
  for (bool separator : separators) {
    if (separator) {
      layout.items.push_back(at(32, y + 2, 110, y + 3));
      y += 4;
    } else {
      layout.items.push_back(at(6, y, 110, y + 22));
      y += 22;
    }
  }
  layout.width = scale(116);
  layout.height = scale(y + 3);
  return layout;
}

HoverChange UpdatePopupHover(const PopupListLayout& layout, const std::vector<bool>& separators, int hover, int x,
                             int y) {
  const int count = static_cast<int>(layout.items.size());
  if (hover >= 0 && hover < count && layout.items[static_cast<std::size_t>(hover)].Contains(x, y)) return {hover, false};
  const bool cleared = hover != -1;
  for (int i = 0; i < count; ++i) {
    if (!separators[static_cast<std::size_t>(i)] && layout.items[static_cast<std::size_t>(i)].Contains(x, y)) return {i, true};
  }
  return {-1, cleared};
}

std::vector<SlicePiece> NineSlicePieces(int w, int h, const Rect& d, int e, int de) {
  const int xs[] = {0, e, w - e, w};
  const int ys[] = {0, e, h - e, h};
  const int dxs[] = {d.left, d.left + de, d.right - de, d.right};
  const int dys[] = {d.top, d.top + de, d.bottom - de, d.bottom};
  std::vector<SlicePiece> pieces;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      pieces.push_back({{xs[column], ys[row], xs[column + 1], ys[row + 1]},
                        {dxs[column], dys[row], dxs[column + 1], dys[row + 1]}});
    }
  }
  return pieces;
}

void MakeMagentaTransparent(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t colour = pixels[i] & 0x00FFFFFF;
    if (colour == kMagenta) {
      pixels[i] = 0;
    } else {
      pixels[i] = 0xFF000000u | (colour == 0 ? 1u : colour);
    }
  }
}

void KeepBlackVisible(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if ((pixels[i] & 0x00FFFFFF) == 0) pixels[i] = (pixels[i] & 0xFF000000u) | 1u;
  }
}

void AlphaFromBlackKey(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    pixels[i] = (pixels[i] & 0x00FFFFFF) == 0 ? 0 : (pixels[i] | 0xFF000000u);
  }
}

void FindOpaqueRuns(const std::uint32_t* row, int width, std::vector<PixelRun>& runs) {
  runs.clear();
  int x = 0;
  while (x < width) {
    while (x < width && (row[x] & 0x00FFFFFF) == kRegionKeyColour) ++x;
    const int start = x;
    while (x < width && (row[x] & 0x00FFFFFF) != kRegionKeyColour) ++x;
    if (x > start) runs.push_back({start, x});
  }
}
