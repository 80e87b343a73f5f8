// One PNG that shows every picture with its name and size, for review.
#include <algorithm>
#include <string>

#include "drawing.h"
#include "output.h"

bool WriteContactSheet(const Output& out, const std::string& path) {
  const int sheetWidth = 2960, gap = 24, labelHeight = 22;
  struct Placed {
    const Output::Entry* entry;
    int x, y, scale;
  };
  std::vector<Placed> placed;
  int x = gap, y = gap, rowHeight = 0;
  for (const Output::Entry& entry : out.entries()) {
    int width = cairo_image_surface_get_width(entry.surface);
    int height = cairo_image_surface_get_height(entry.surface);
    // Tiny pictures are shown enlarged so their pixels can be judged.
    int scale = std::max(width, height) <= 48 ? 4 : 1;
    int cellWidth = std::max(width * scale, 300);
    if (x + cellWidth > sheetWidth - gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    placed.push_back({&entry, x, y + labelHeight, scale});
    x += cellWidth + gap;
    rowHeight = std::max(rowHeight, height * scale + labelHeight);
  }
  int sheetHeight = y + rowHeight + gap;
  cairo_surface_t* sheet = NewSurface({sheetWidth, sheetHeight});
  {
    Painter cr(sheet);
    cairo_rectangle(cr, 0, 0, sheetWidth, sheetHeight);
    SetColour(cr, {70, 72, 78});
    cairo_fill(cr);
    for (const Placed& p : placed) {
      int width = cairo_image_surface_get_width(p.entry->surface);
      int height = cairo_image_surface_get_height(p.entry->surface);
      std::string label = p.entry->name + "  " + std::to_string(width) + " x " + std::to_string(height);
      DrawText(cr, label, {p.x, p.y - labelHeight, p.x + 1000, p.y - 4}, {11, false, false}, {235, 235, 235},
               Align::kLeft);
      // Checker under the picture shows transparency.
      for (int cy = 0; cy < height * p.scale; cy += 8) {
        for (int cx = 0; cx < width * p.scale; cx += 8) {
          cairo_rectangle(cr, p.x + cx, p.y + cy, std::min(8, width * p.scale - cx), std::min(8, height * p.scale - cy));
          SetColour(cr, ((cx + cy) / 8) % 2 ? Rgb{150, 150, 150} : Rgb{110, 110, 110});
          cairo_fill(cr);
        }
      }
      cairo_save(cr);
      cairo_translate(cr, p.x, p.y);
      cairo_scale(cr, p.scale, p.scale);
      cairo_set_source_surface(cr, p.entry->surface, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  bool written = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return written;
}
