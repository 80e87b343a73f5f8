// The backlight page and the slider thumb.
#include <cmath>
#include <string>

#include "drawing.h"
#include "layout/lighting_page_layout.h"
#include "output.h"

namespace {

Rgb ToRgb(Colour c) { return {c.red, c.green, c.blue}; }

Rgb Hue(double hue) {
  // Full saturation and value.
  double h = std::fmod(hue, 1.0) * 6;
  double x = 1 - std::fabs(std::fmod(h, 2) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
  }
  return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
          static_cast<int>(std::lround(b * 255))};
}

void PaintSwatch(cairo_t* cr, const ColourSwatch& swatch, Look look) {
  const Rect& r = swatch.rect;
  Rgb colour = ToRgb(swatch.colour);
  if (look != Look::kNormal) {
    RectPath(cr, r, 0.75, 6);
    StrokeCurrent(cr, look == Look::kDown ? palette::kWhite : palette::kAccentBright, 1.5);
  }
  double inset = look == Look::kDown ? 4 : 3;
  // The swatch shows its exact colour; only a gloss over its upper third is lighter.
  RectPath(cr, r, inset, 4);
  SetColour(cr, colour);
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, {0, 0, 0}, 1, 0.5);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, r.top + inset, 0, r.top + r.Height() / 3.0);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
  RectPath(cr, r, inset + 1, 3);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  if (look == Look::kDown) {
    // Check mark in a dark disc, readable on every swatch colour.
    double cx = r.right - 11, cy = r.top + 11;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 5.5, 0, 2 * M_PI);
    SetColour(cr, {0, 0, 0}, 0.6);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 3, cy);
    cairo_line_to(cr, cx - 1, cy + 2.5);
    cairo_line_to(cr, cx + 3, cy - 2.5);
    StrokeCurrent(cr, palette::kWhite, 1.4);
  }
}

void PaintModeButton(cairo_t* cr, const LightingModeButton& mode, Look look) {
  const Rect& r = mode.rect;
  RectPath(cr, r, 0.5, r.Height() / 2.0);
  switch (look) {
    case Look::kNormal:
      FillVertical(cr, r.top, r.bottom, {40, 45, 54}, {28, 32, 38}, true);
      StrokeCurrent(cr, {64, 72, 86}, 1);
      break;
    case Look::kOver:
      FillVertical(cr, r.top, r.bottom, {54, 62, 74}, {38, 44, 53}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1);
      break;
    case Look::kDown:
      FillVertical(cr, r.top, r.bottom, {30, 160, 205}, {12, 92, 128}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1);
      break;
  }
  DrawText(cr, std::string(mode.label), r, {8.5, look == Look::kDown, mode.label.size() > 10},
           look == Look::kNormal ? palette::kText : palette::kWhite);
}

void PaintTrack(cairo_t* cr, const ColourSliderLayout& slider, Rgb full) {
  const Rect& t = slider.track;
  double cy = (t.top + t.bottom) / 2.0;
  RoundedRectPath(cr, t.left, cy - 3.5, t.Width(), 7, 3.5);
  cairo_pattern_t* ramp = cairo_pattern_create_linear(t.left, 0, t.right, 0);
  cairo_pattern_add_color_stop_rgb(ramp, 0, 0.05, 0.05, 0.06);
  cairo_pattern_add_color_stop_rgb(ramp, 1, full.red / 255.0, full.green / 255.0, full.blue / 255.0);
  cairo_set_source(cr, ramp);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(ramp);
  StrokeCurrent(cr, {0, 0, 0}, 1, 0.7);
  // Quarter ticks under the track.
  for (int i = 0; i <= 4; ++i) {
    double x = std::round(t.left + 6 + (t.Width() - 12) * i / 4.0) + 0.5;
    cairo_move_to(cr, x, t.bottom - 1);
    cairo_line_to(cr, x, t.bottom + 2);
  }
  StrokeCurrent(cr, palette::kTextDim, 1, 0.6);
  DrawText(cr, std::string(slider.label), {t.left - 22, t.top, t.left - 6, t.bottom}, {11, true, false}, full);
  PaintWell(cr, {slider.edit.left - 2, slider.edit.top - 2, slider.edit.right + 2, slider.edit.bottom + 2}, 3);
}

void PaintSectionTitle(cairo_t* cr, const Rect& box, const char* title) {
  cairo_rectangle(cr, box.left, box.top + 3, 3, box.Height() - 6);
  SetColour(cr, palette::kAccent);
  cairo_fill(cr);
  DrawText(cr, title, {box.left + 10, box.top, box.right, box.bottom}, {10, true, false}, palette::kText, Align::kLeft);
}

cairo_surface_t* LightingPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kLightingPageSize);
  Painter cr(surface);
  PaintWindowBackground(cr, kLightingPageSize);
  RectPath(cr, kLightingPageSize.Bounds(), 0.5, 0);
  StrokeCurrent(cr, {36, 41, 50}, 1);

  PaintPanel(cr, {60, 40, 420, 258}, 8);
  PaintSectionTitle(cr, {72, 48, 300, 70}, "COLOUR");
  PaintPanel(cr, {470, 40, 862, 258}, 8);
  PaintSectionTitle(cr, {482, 48, 700, 70}, "RGB");
  PaintPanel(cr, {100, 290, 772, 372}, 8);
  PaintSectionTitle(cr, {112, 298, 400, 320}, "EFFECT");

  for (const ColourSwatch& swatch : kColourSwatches) PaintSwatch(cr, swatch, look);

  // Preview frame around the colour button, which paints its own inside.
  RectPath(cr, {kColourPreview.left - 3, kColourPreview.top - 3, kColourPreview.right + 3, kColourPreview.bottom + 3},
           0.5, 4);
  SetColour(cr, palette::kWell);
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, {90, 100, 118}, 1);

  const Rgb channel[3] = {{235, 52, 52}, {52, 220, 90}, {60, 120, 250}};
  for (int i = 0; i < 3; ++i) PaintTrack(cr, kColourSliders[i], channel[i]);

  // The picker band: one hue per column, nothing else inside it.
  RectPath(cr, {kPickerBand.left - 2, kPickerBand.top - 2, kPickerBand.right + 2, kPickerBand.bottom + 2}, 0.5, 3);
  SetColour(cr, palette::kWell);
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, {90, 100, 118}, 1);
  cairo_surface_flush(surface);
  for (int x = kPickerBand.left; x < kPickerBand.right; ++x) {
    Rgb c = Hue(static_cast<double>(x - kPickerBand.left) / kPickerBand.Width());
    cairo_rectangle(cr, x, kPickerBand.top, 1, kPickerBand.Height());
    SetColour(cr, c);
    cairo_fill(cr);
  }
  DrawText(cr, "PICK", {kPickerBand.left - 50, kPickerBand.top, kPickerBand.left - 8, kPickerBand.bottom},
           {8, true, false}, palette::kTextDim, Align::kRight);

  for (const LightingModeButton& mode : kLightingModeButtons) PaintModeButton(cr, mode, look);
  return surface;
}

cairo_surface_t* SliderThumb() {
  cairo_surface_t* surface = NewSurface(kSliderThumbSize);
  {
    Painter cr(surface);
    // Edge pixels blend with the dark track they sit on, not with the cut colour.
    cairo_rectangle(cr, 0, 0, kSliderThumbSize.width, kSliderThumbSize.height);
    SetColour(cr, {22, 24, 29});
    cairo_fill(cr);
    RoundedRectPath(cr, 0.5, 0.5, kSliderThumbSize.width - 1, kSliderThumbSize.height - 1, 3.5);
    FillVertical(cr, 0, kSliderThumbSize.height, {236, 240, 246}, {150, 160, 174}, true);
    StrokeCurrent(cr, {20, 22, 26}, 1);
    for (int i = -1; i <= 1; ++i) {
      double y = std::round(kSliderThumbSize.height / 2.0) + i * 3 + 0.5;
      cairo_move_to(cr, 3.5, y);
      cairo_line_to(cr, kSliderThumbSize.width - 3.5, y);
    }
    StrokeCurrent(cr, palette::kAccentDeep, 1);
  }
  CutOutside(surface, [](cairo_t* cr) {
    RoundedRectPath(cr, 0, 0, kSliderThumbSize.width, kSliderThumbSize.height, 3.5);
  });
  return surface;
}

}  // namespace

void PaintLightingPage(Output& out) {
  cairo_surface_t* normal = LightingPicture(Look::kNormal);
  cairo_surface_t* over = LightingPicture(Look::kOver);
  cairo_surface_t* down = LightingPicture(Look::kDown);
  out.SkinSet(kLightingPageSkins, normal, down, over);
  for (cairo_surface_t* s : {normal, over, down}) cairo_surface_destroy(s);
  cairo_surface_t* thumb = SliderThumb();
  out.SkinPng(kSliderThumbFile, thumb);
  cairo_surface_destroy(thumb);
}
