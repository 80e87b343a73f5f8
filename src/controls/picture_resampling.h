#pragma once

#include <cstdint>
#include <vector>

// Resizes a picture of 0x00RRGGBB pixels (rows top down) to another size for a window whose
// scale lies between two drawn picture sets. Each target pixel averages the source pixels
// whose centres fall in its footprint (the nearest one when none does), which keeps thin
// lines and text legible when reducing. Pixels of the key colour that the programs cut
// away stay exact: a target pixel is the key colour when the source pixel under its
// centre is, and the key colour never blends into the others.
std::vector<std::uint32_t> ResamplePixels(const std::vector<std::uint32_t>& source, int sourceWidth, int sourceHeight,
                                          int width, int height, std::uint32_t keyColour);
