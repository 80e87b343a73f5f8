// Message box, progress dialog, support page and the small skin files.
#include <cmath>

#include "drawing.h"
#include "layout/dialog_layout.h"
#include "layout/macro_page_layout.h"
#include "output.h"

namespace {

cairo_surface_t* MessageBoxPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kMessageBoxSize);
  Painter cr(surface);
  PaintWindowBackground(cr, kMessageBoxSize);
  cairo_rectangle(cr, 0, 0, kMessageBoxSize.width, 30);
  FillVertical(cr, 0, 30, {32, 36, 44}, {22, 25, 31});
  // The message is drawn in a dim colour; a near-black body keeps it readable.
  cairo_rectangle(cr, 0, 31, kMessageBoxSize.width, kMessageBoxSize.height - 31);
  FillVertical(cr, 31, kMessageBoxSize.height, {12, 13, 16}, {6, 7, 8});
  cairo_rectangle(cr, 0, 30, kMessageBoxSize.width, 1);
  SetColour(cr, palette::kAccent, 0.8);
  cairo_fill(cr);
  // Information mark left of the message.
  double cx = 46, cy = 92;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, 17, 0, 2 * M_PI);
  SetColour(cr, palette::kAccentDeep);
  cairo_fill_preserve(cr);
  StrokeCurrent(cr, palette::kAccentBright, 1.5);
  DrawText(cr, "i", {static_cast<int>(cx) - 10, static_cast<int>(cy) - 12, static_cast<int>(cx) + 10,
                     static_cast<int>(cy) + 12},
           {20, true, false}, palette::kWhite);
  if (look != Look::kNormal) {
    RectPath(cr, kMessageBoxClose, 2, 4);
    SetColour(cr, look == Look::kDown ? Rgb{170, 40, 52} : Rgb{120, 34, 44});
    cairo_fill(cr);
  }
  PaintCloseGlyph(cr, kMessageBoxClose, GlyphColour(look));
  PaintButton(cr, kMessageBoxOk, look, 4);
  RectPath(cr, kMessageBoxSize.Bounds(), 0.5, 0);
  StrokeCurrent(cr, {70, 80, 95}, 1);
  return surface;
}

cairo_surface_t* ProgressPicture(bool filled) {
  cairo_surface_t* surface = NewSurface(kProgressSize);
  Painter cr(surface);
  PaintWindowBackground(cr, kProgressSize);
  RectPath(cr, kProgressSize.Bounds(), 0.5, 0);
  StrokeCurrent(cr, {70, 80, 95}, 1);
  cairo_rectangle(cr, 1, 1, kProgressSize.width - 2, 3);
  SetColour(cr, palette::kAccent, 0.8);
  cairo_fill(cr);
  const Rect& bar = kProgressFillRange;
  PaintWell(cr, {bar.left - 3, bar.top - 3, bar.right + 3, bar.bottom + 3}, 5);
  if (filled) {
    RoundedRectPath(cr, bar.left, bar.top, bar.Width(), bar.Height(), 3);
    cairo_pattern_t* fill = cairo_pattern_create_linear(bar.left, 0, bar.right, 0);
    cairo_pattern_add_color_stop_rgb(fill, 0, 10 / 255.0, 90 / 255.0, 130 / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, 80 / 255.0, 210 / 255.0, 250 / 255.0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_rectangle(cr, bar.left + 2, bar.top + 1, bar.Width() - 4, 2);
    SetColour(cr, {255, 255, 255}, 0.25);
    cairo_fill(cr);
  }
  return surface;
}

cairo_surface_t* SupportPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kSupportPageSize);
  Painter cr(surface);
  PaintWindowBackground(cr, kSupportPageSize);
  DrawText(cr, "TAVIX", {110, 60, 300, 110}, {40, true, false}, palette::kWhite, Align::kLeft);
  DrawText(cr, "Z38", {262, 60, 420, 110}, {40, true, false}, palette::kAccentBright, Align::kLeft);
  cairo_rectangle(cr, 112, 118, 300, 2);
  SetColour(cr, palette::kAccent, 0.8);
  cairo_fill(cr);
  PaintPanel(cr, {110, 150, 396, 440}, 8);
  PaintPanel(cr, {410, 150, 900, 440}, 8);
  PaintButton(cr, kSupportImportButton, look, 4);
  PaintButton(cr, kSupportExportButton, look, 4);
  PaintButton(cr, kSupportVisitButton, look, 4);
  PaintButton(cr, kSupportRestoreButton, look, 4);
  // What each button does, beside it: web, reset, backup.
  Rgb glyph = palette::kTextDim;
  double gx = kSupportVisitButton.left - 18, gy = (kSupportVisitButton.top + kSupportVisitButton.bottom) / 2.0;
  cairo_new_sub_path(cr);
  cairo_arc(cr, gx, gy, 8, 0, 2 * M_PI);
  cairo_move_to(cr, gx - 8, gy);
  cairo_line_to(cr, gx + 8, gy);
  cairo_save(cr);
  cairo_translate(cr, gx, gy);
  cairo_scale(cr, 0.45, 1);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
  cairo_restore(cr);
  StrokeCurrent(cr, glyph, 1.3);
  gx = kSupportRestoreButton.left - 18;
  gy = (kSupportRestoreButton.top + kSupportRestoreButton.bottom) / 2.0;
  cairo_new_sub_path(cr);
  cairo_arc(cr, gx, gy, 7, -M_PI * 0.9, M_PI * 0.6);
  StrokeCurrent(cr, glyph, 1.6);
  cairo_move_to(cr, gx - 10, gy - 6);
  cairo_line_to(cr, gx - 6.5, gy - 2);
  cairo_line_to(cr, gx - 3, gy - 6.5);
  StrokeCurrent(cr, glyph, 1.6);
  gx = kSupportExportButton.right + 14;
  gy = (kSupportExportButton.top + kSupportExportButton.bottom) / 2.0 - 8;
  cairo_move_to(cr, gx + 0.5, gy + 0.5);
  cairo_line_to(cr, gx + 12.5, gy + 0.5);
  cairo_line_to(cr, gx + 15.5, gy + 3.5);
  cairo_line_to(cr, gx + 15.5, gy + 15.5);
  cairo_line_to(cr, gx + 0.5, gy + 15.5);
  cairo_close_path(cr);
  cairo_rectangle(cr, gx + 4.5, gy + 9.5, 7, 6);
  StrokeCurrent(cr, glyph, 1.2);
  cairo_rectangle(cr, gx + 4, gy + 1, 7, 4);
  SetColour(cr, glyph);
  cairo_fill(cr);

  cairo_move_to(cr, 124, 370.5);
  cairo_line_to(cr, 382, 370.5);
  cairo_move_to(cr, 424, 370.5);
  cairo_line_to(cr, 886, 370.5);
  StrokeCurrent(cr, {44, 50, 60}, 1);
  return surface;
}

cairo_surface_t* RowPicture(int itemType, bool selected) {
  cairo_surface_t* surface = NewSurface(kListRowPictureSize);
  Painter cr(surface);
  Rgb colour = selected ? Rgb{23, 148, 195} : Rgb{86, 98, 116};
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (itemType == 4) {
    // Pause: a clock.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 8, 8, 6, 0, 2 * M_PI);
    cairo_move_to(cr, 8, 4.5);
    cairo_line_to(cr, 8, 8);
    cairo_line_to(cr, 10.5, 9.5);
    StrokeCurrent(cr, colour, 1.5);
  } else {
    // Release: arrow up; press: arrow down.
    bool up = itemType == 2;
    double tip = up ? 2.5 : 13.5, tail = up ? 13.5 : 2.5, wing = up ? 7 : 9;
    cairo_move_to(cr, 8, tail);
    cairo_line_to(cr, 8, tip);
    cairo_move_to(cr, 3.5, wing);
    cairo_line_to(cr, 8, tip);
    cairo_line_to(cr, 12.5, wing);
    StrokeCurrent(cr, colour, 1.8);
  }
  return surface;
}

}  // namespace

void PaintDialogs(Output& out) {
  cairo_surface_t* looks[3];
  for (Look look : kAllLooks) looks[static_cast<int>(look)] = MessageBoxPicture(look);
  out.SkinSet(kMessageBoxSkins, looks[0], looks[2], looks[1]);
  for (cairo_surface_t* s : looks) cairo_surface_destroy(s);

  for (Look look : kAllLooks) looks[static_cast<int>(look)] = SupportPicture(look);
  out.SkinSet(kSupportPageSkins, looks[0], looks[2], looks[1]);
  for (cairo_surface_t* s : looks) cairo_surface_destroy(s);

  cairo_surface_t* bar = ProgressPicture(false);
  cairo_surface_t* fill = ProgressPicture(true);
  out.SkinPng(kProgressBarFile, bar);
  out.SkinPng(kProgressFillFile, fill);
  cairo_surface_destroy(bar);
  cairo_surface_destroy(fill);
}

void PaintSmallSkins(Output& out) {
  for (const ListRowPictures& row : kListRowPictures) {
    cairo_surface_t* normal = RowPicture(row.itemType, false);
    cairo_surface_t* selected = RowPicture(row.itemType, true);
    out.SkinPng(row.normal, normal);
    out.SkinPng(row.selected, selected);
    cairo_surface_destroy(normal);
    cairo_surface_destroy(selected);
  }
}
