// Resources of the capture tool: the confirmation bar, its icon and cursors.
#include <cmath>

#include "drawing.h"
#include "layout/capture_layout.h"
#include "output.h"

namespace {

void DiskSymbol(cairo_t* cr, double x, double y, Rgb colour) {
  // A 13-pixel floppy: body with a cut corner, shutter and label.
  cairo_move_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + 10.5, y + 0.5);
  cairo_line_to(cr, x + 13.5, y + 3.5);
  cairo_line_to(cr, x + 13.5, y + 13.5);
  cairo_line_to(cr, x + 0.5, y + 13.5);
  cairo_close_path(cr);
  StrokeCurrent(cr, colour, 1.2);
  cairo_rectangle(cr, x + 3, y + 1, 7, 4);
  SetColour(cr, colour);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 3.5, y + 8.5, 7, 5);
  StrokeCurrent(cr, colour, 1);
}

void CrossSymbol(cairo_t* cr, double cx, double cy, Rgb colour) {
  cairo_move_to(cr, cx - 4.5, cy - 4.5);
  cairo_line_to(cr, cx + 4.5, cy + 4.5);
  cairo_move_to(cr, cx + 4.5, cy - 4.5);
  cairo_line_to(cr, cx - 4.5, cy + 4.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeCurrent(cr, colour, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

cairo_surface_t* ConfirmationBar(bool highlighted) {
  cairo_surface_t* surface = NewSurface(kConfirmationBarSize);
  Painter cr(surface);
  cairo_rectangle(cr, 0, 0, kConfirmationBarSize.width, kConfirmationBarSize.height);
  FillVertical(cr, 0, kConfirmationBarSize.height, {38, 42, 50}, {20, 22, 27});
  cairo_rectangle(cr, 0.5, 0.5, kConfirmationBarSize.width - 1, kConfirmationBarSize.height - 1);
  StrokeCurrent(cr, {74, 82, 96}, 1);
  Rgb symbol = highlighted ? Rgb{40, 206, 236} : Rgb{150, 157, 168};
  if (highlighted) {
    for (const Rect& r : {kConfirmationSaveButton, kConfirmationCancelButton}) {
      RectPath(cr, {r.left, r.top - 2, r.right - 2, r.bottom + 2}, 0.5, 3);
      SetColour(cr, {12, 70, 92}, 0.7);
      cairo_fill(cr);
    }
  }
  DiskSymbol(cr, kConfirmationSaveButton.left + 3, 8, symbol);
  CrossSymbol(cr, kConfirmationCancelButton.left + 7.5, 14.5, symbol);
  cairo_rectangle(cr, 77, 6, 1, 17);
  SetColour(cr, {74, 82, 96});
  cairo_fill(cr);
  return surface;
}

cairo_surface_t* CameraIcon(int size) {
  cairo_surface_t* surface = NewSurface({size, size});
  Painter cr(surface);
  double s = size / 32.0;
  cairo_scale(cr, s, s);
  RoundedRectPath(cr, 2, 8, 28, 20, 4);
  FillVertical(cr, 8, 28, {60, 68, 80}, {24, 27, 33}, true);
  StrokeCurrent(cr, {150, 160, 175}, 1.2);
  RoundedRectPath(cr, 10, 4, 12, 6, 2);
  SetColour(cr, {90, 100, 116});
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 16, 18, 7, 0, 2 * M_PI);
  SetColour(cr, {10, 12, 15});
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, {72, 200, 242}, 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 14, 16, 2, 0, 2 * M_PI);
  SetColour(cr, {255, 255, 255}, 0.7);
  cairo_fill(cr);
  return surface;
}

cairo_surface_t* PointingHand() {
  cairo_surface_t* surface = NewSurface(kCursorSize);
  Painter cr(surface);
  // Index finger up, its tip at the hot spot (6, 0).
  cairo_translate(cr, 0.5, 0.5);
  cairo_move_to(cr, 4, 2);
  cairo_curve_to(cr, 4, -0.5, 8, -0.5, 8, 2);
  cairo_line_to(cr, 8, 9);
  cairo_curve_to(cr, 8, 7, 12, 7, 12, 9.5);
  cairo_curve_to(cr, 12, 8, 16, 8, 16, 10.5);
  cairo_curve_to(cr, 16, 9, 20, 9, 20, 11.5);
  cairo_line_to(cr, 20, 18);
  cairo_curve_to(cr, 20, 22, 18, 24, 17, 26);
  cairo_line_to(cr, 7, 26);
  cairo_curve_to(cr, 5, 23, 2, 20, 0.5, 16);
  cairo_curve_to(cr, -0.5, 13.5, 2.5, 12.5, 4, 15);
  cairo_close_path(cr);
  SetColour(cr, {255, 255, 255});
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, {0, 0, 0}, 1);
  for (double x : {8.0, 12.0, 16.0}) {
    cairo_move_to(cr, x, 13);
    cairo_line_to(cr, x, 17);
  }
  StrokeCurrent(cr, {0, 0, 0}, 1);
  return surface;
}

cairo_surface_t* Arrow() {
  cairo_surface_t* surface = NewSurface(kCursorSize);
  Painter cr(surface);
  // The tip's pixel is the hot spot (1, 1).
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 1, 18);
  cairo_line_to(cr, 5.2, 14);
  cairo_line_to(cr, 8.2, 20.5);
  cairo_line_to(cr, 10.8, 19.3);
  cairo_line_to(cr, 7.9, 13);
  cairo_line_to(cr, 13.5, 13);
  cairo_close_path(cr);
  SetColour(cr, {255, 255, 255});
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  StrokeCurrent(cr, {0, 0, 0}, 1);
  return surface;
}

}  // namespace

void PaintConfirmationBar(Output& out) {
  cairo_surface_t* normal = ConfirmationBar(false);
  cairo_surface_t* highlighted = ConfirmationBar(true);
  out.ResourceBmp("confirmation_bar_normal.bmp", normal);
  out.ResourceBmp("confirmation_bar_highlighted.bmp", highlighted);
  cairo_surface_destroy(normal);
  cairo_surface_destroy(highlighted);

  std::vector<cairo_surface_t*> icons = {CameraIcon(16), CameraIcon(32), CameraIcon(48)};
  out.ResourceIco("clipcam.ico", icons);
  for (cairo_surface_t* s : icons) cairo_surface_destroy(s);

  cairo_surface_t* hand = PointingHand();
  out.ResourceCur("pointing_hand.cur", hand, kPointingHandHotSpot);
  cairo_surface_destroy(hand);
  cairo_surface_t* arrow = Arrow();
  out.ResourceCur("arrow.cur", arrow, kArrowHotSpot);
  cairo_surface_destroy(arrow);
}
