#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
Scale g_drawScale;
}  // namespace

void SetDrawScale(const Scale& scale) { g_drawScale = scale; }
const Scale& DrawScale() { return g_drawScale; }

cairo_surface_t* NewSurface(Size size) {
  const Size pixels = g_drawScale(size);
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, alpha);
}

Rgb Mix(Rgb a, Rgb b, double t) {
  auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void RectPath(cairo_t* cr, const Rect& rect, double inset, double radius) {
  RoundedRectPath(cr, rect.left + inset, rect.top + inset, rect.Width() - 2 * inset, rect.Height() - 2 * inset,
                  radius);
}

void QuadPath(cairo_t* cr, const Quad& quad, double inset) {
  // Shrinks towards the centre, enough for a border to stay inside the outline.
  double cx = 0, cy = 0;
  for (const Point& p : quad.corners) {
    cx += p.x / 4.0;
    cy += p.y / 4.0;
  }
  cairo_new_sub_path(cr);
  for (const Point& p : quad.corners) {
    double dx = p.x - cx, dy = p.y - cy;
    double length = std::hypot(dx, dy);
    double scale = length > 0 ? (length - inset * 1.8) / length : 1;
    cairo_line_to(cr, cx + dx * scale, cy + dy * scale);
  }
  cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double top, double bottom, Rgb a, Rgb b, bool preserve) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(gradient, 0, a.red / 255.0, a.green / 255.0, a.blue / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, b.red / 255.0, b.green / 255.0, b.blue / 255.0);
  cairo_set_source(cr, gradient);
  if (preserve) {
    cairo_fill_preserve(cr);
  } else {
    cairo_fill(cr);
  }
  cairo_pattern_destroy(gradient);
}

void StrokeCurrent(cairo_t* cr, Rgb colour, double width, double alpha) {
  SetColour(cr, colour, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

namespace {

void SelectFont(cairo_t* cr, Font font) {
  cairo_select_font_face(cr, font.condensed ? "DejaVu Sans Condensed" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font.size);
  // Small legends stay crisp when their outlines snap to the pixel grid.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

double TextWidth(cairo_t* cr, const std::string& text, Font font) {
  SelectFont(cr, font);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, const Rect& box, Font font, Rgb colour, Align align) {
  if (text.empty()) return;
  SelectFont(cr, font);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_font_extents_t fontExtents;
  cairo_font_extents(cr, &fontExtents);
  double x = box.left;
  if (align == Align::kCentre) x = box.left + (box.Width() - extents.x_advance) / 2;
  if (align == Align::kRight) x = box.right - extents.x_advance;
  // Centre the capital height, which reads better than the full ascent for legends.
  double capHeight = fontExtents.ascent * 0.72;
  double y = box.top + (box.Height() + capHeight) / 2;
  SetColour(cr, colour);
  cairo_move_to(cr, std::round(x), std::round(y));
  cairo_show_text(cr, text.c_str());
}

void PaintWindowBackground(cairo_t* cr, Size size) {
  cairo_rectangle(cr, 0, 0, size.width, size.height);
  FillVertical(cr, 0, size.height, palette::kWindowTop, palette::kWindowBottom);
  // A faint diagonal texture keeps large areas from looking flat.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, size.width, size.height);
  cairo_clip(cr);
  SetColour(cr, {255, 255, 255}, 0.012);
  cairo_set_line_width(cr, 1);
  for (int x = -size.height; x < size.width; x += 6) {
    cairo_move_to(cr, x, size.height);
    cairo_line_to(cr, x + size.height, 0);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PaintPanel(cairo_t* cr, const Rect& rect, double radius) {
  RectPath(cr, rect, 0.5, radius);
  FillVertical(cr, rect.top, rect.bottom, palette::kPanelTop, palette::kPanelBottom, true);
  StrokeCurrent(cr, palette::kPanelBorder, 1);
  // Top edge highlight.
  cairo_move_to(cr, rect.left + radius, rect.top + 1.5);
  cairo_line_to(cr, rect.right - radius, rect.top + 1.5);
  StrokeCurrent(cr, {255, 255, 255}, 1, 0.05);
}

void PaintWell(cairo_t* cr, const Rect& rect, double radius) {
  RectPath(cr, rect, 0.5, radius);
  SetColour(cr, palette::kWell);
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, palette::kWellBorder, 1);
  cairo_move_to(cr, rect.left + radius, rect.top + 1.5);
  cairo_line_to(cr, rect.right - radius, rect.top + 1.5);
  StrokeCurrent(cr, {0, 0, 0}, 1, 0.6);
}

void PaintButton(cairo_t* cr, const Rect& rect, Look look, double radius) {
  Rgb top{}, bottom{}, border{};
  switch (look) {
    case Look::kNormal:
      // Dark enough for the programs' dim resting caption colour to read.
      top = {20, 22, 26};
      bottom = {9, 10, 12};
      border = {66, 74, 88};
      break;
    case Look::kOver:
      top = {56, 64, 76};
      bottom = {38, 44, 53};
      border = palette::kAccentBright;
      break;
    case Look::kDown:
      top = {18, 112, 150};
      bottom = palette::kAccentDeep;
      border = palette::kAccentBright;
      break;
  }
  RectPath(cr, rect, 0.5, radius);
  FillVertical(cr, rect.top, rect.bottom, top, bottom, true);
  StrokeCurrent(cr, border, 1);
  if (look != Look::kDown) {
    cairo_move_to(cr, rect.left + radius, rect.top + 1.5);
    cairo_line_to(cr, rect.right - radius, rect.top + 1.5);
    StrokeCurrent(cr, {255, 255, 255}, 1, look == Look::kOver ? 0.14 : 0.05);
  } else {
    cairo_move_to(cr, rect.left + radius, rect.top + 1.5);
    cairo_line_to(cr, rect.right - radius, rect.top + 1.5);
    StrokeCurrent(cr, {0, 0, 0}, 1, 0.35);
  }
}

Rgb GlyphColour(Look look) {
  switch (look) {
    case Look::kNormal:
      return palette::kTextDim;
    case Look::kOver:
      return palette::kWhite;
    case Look::kDown:
      return palette::kWhite;
  }
  return palette::kText;
}

void PaintCheckBox(cairo_t* cr, const Rect& rect, Look look) {
  RectPath(cr, rect, 0.5, 2.5);
  if (look == Look::kDown) {
    FillVertical(cr, rect.top, rect.bottom, {30, 160, 205}, {14, 100, 138}, true);
    StrokeCurrent(cr, palette::kAccentBright, 1);
    double w = rect.Width(), h = rect.Height();
    cairo_move_to(cr, rect.left + w * 0.24, rect.top + h * 0.52);
    cairo_line_to(cr, rect.left + w * 0.43, rect.top + h * 0.72);
    cairo_line_to(cr, rect.left + w * 0.78, rect.top + h * 0.30);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeCurrent(cr, palette::kWhite, std::max(1.5, w / 7));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  } else {
    SetColour(cr, palette::kWell);
    cairo_fill_preserve(cr);
    StrokeCurrent(cr, look == Look::kOver ? palette::kAccentBright : Rgb{78, 88, 104}, 1);
  }
}

void PaintRadio(cairo_t* cr, const Rect& rect, Look look) {
  double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  double r = std::min(rect.Width(), rect.Height()) / 2.0 - 0.5;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColour(cr, palette::kWell);
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, look == Look::kNormal ? Rgb{78, 88, 104} : palette::kAccentBright, 1);
  if (look == Look::kDown) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * M_PI);
    SetColour(cr, palette::kAccentBright);
    cairo_fill(cr);
  }
}

void PaintCloseGlyph(cairo_t* cr, const Rect& rect, Rgb colour) {
  double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  double d = std::min(rect.Width(), rect.Height()) * 0.18;
  cairo_move_to(cr, cx - d, cy - d);
  cairo_line_to(cr, cx + d, cy + d);
  cairo_move_to(cr, cx + d, cy - d);
  cairo_line_to(cr, cx - d, cy + d);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeCurrent(cr, colour, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void CutOutside(cairo_surface_t* surface, const std::function<void(cairo_t*)>& shapePath) {
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  {
    Painter p(mask);
    cairo_set_antialias(p, CAIRO_ANTIALIAS_NONE);
    shapePath(p);
    cairo_set_source_rgba(p, 0, 0, 0, 1);
    cairo_fill(p);
  }
  cairo_surface_flush(mask);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* maskData = cairo_image_surface_get_data(mask);
  int maskStride = cairo_image_surface_get_stride(mask);
  const uint32_t key = 0xFF000000u | (palette::kKeyColour.red << 16) | (palette::kKeyColour.green << 8) |
                       palette::kKeyColour.blue;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (maskData[y * maskStride + x] == 0) std::memcpy(data + y * stride + x * 4, &key, 4);
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_surface_destroy(mask);
}
