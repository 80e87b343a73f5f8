#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "layout/geometry.h"

// Small writers for the file formats the programs load. Each returns false when the file
// could not be written. Surfaces are cairo ARGB32 (premultiplied) or RGB24 images.
bool WriteBmp24(const std::string& path, cairo_surface_t* surface);
bool WritePng(const std::string& path, cairo_surface_t* surface);
// One icon file holding every given size, 32 bits with alpha and an AND mask.
bool WriteIco(const std::string& path, const std::vector<cairo_surface_t*>& sizes);
bool WriteCur(const std::string& path, cairo_surface_t* surface, Point hotSpot);
// Interleaved 16-bit samples.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, uint16_t channels,
              uint32_t samplesPerSecond);
