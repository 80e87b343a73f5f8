// The macro page's bitmap resources 155 (background and normal look), 156 (hover look and
// the covers) and 157 (pressed look).
#include <cmath>

#include "drawing.h"
#include "layout/macro_page_layout.h"
#include "layout/resource_ids.h"
#include "output.h"

namespace {

enum class ToolGlyph { kPlus, kMinus, kInsert, kCross, kPen };

void PaintToolGlyph(cairo_t* cr, const Rect& r, ToolGlyph glyph, Rgb colour) {
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (glyph) {
    case ToolGlyph::kPlus:
      cairo_move_to(cr, cx - 5, cy);
      cairo_line_to(cr, cx + 5, cy);
      cairo_move_to(cr, cx, cy - 5);
      cairo_line_to(cr, cx, cy + 5);
      break;
    case ToolGlyph::kMinus:
      cairo_move_to(cr, cx - 5, cy);
      cairo_line_to(cr, cx + 5, cy);
      break;
    case ToolGlyph::kInsert:
      cairo_move_to(cr, cx - 5, cy - 4);
      cairo_line_to(cr, cx + 5, cy - 4);
      cairo_move_to(cr, cx, cy - 1);
      cairo_line_to(cr, cx, cy + 6);
      cairo_move_to(cr, cx - 3, cy + 3);
      cairo_line_to(cr, cx, cy + 6);
      cairo_line_to(cr, cx + 3, cy + 3);
      break;
    case ToolGlyph::kCross:
      cairo_move_to(cr, cx - 4, cy - 4);
      cairo_line_to(cr, cx + 4, cy + 4);
      cairo_move_to(cr, cx + 4, cy - 4);
      cairo_line_to(cr, cx - 4, cy + 4);
      break;
    case ToolGlyph::kPen:
      cairo_move_to(cr, cx - 5, cy + 5);
      cairo_line_to(cr, cx + 4, cy - 4);
      cairo_move_to(cr, cx - 5, cy + 5);
      cairo_line_to(cr, cx - 2, cy + 5);
      break;
  }
  StrokeCurrent(cr, colour, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PaintCover(cairo_t* cr, const Rect& r) {
  RectPath(cr, r, 0.5, 5);
  FillVertical(cr, r.top, r.bottom, {27, 30, 36}, {21, 24, 29}, true);
  StrokeCurrent(cr, {44, 50, 60}, 1);
  // Diagonal hatching says "nothing to do here yet".
  cairo_save(cr);
  RectPath(cr, r, 2, 4);
  cairo_clip(cr);
  SetColour(cr, {255, 255, 255}, 0.025);
  for (int x = r.left - r.Height(); x < r.right; x += 8) {
    cairo_move_to(cr, x, r.bottom);
    cairo_line_to(cr, x + r.Height(), r.top);
  }
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Everything under the controls: panels, list wells and the value panel's surroundings.
void PaintMacroBackground(cairo_t* cr, Size size) {
  PaintWindowBackground(cr, size);
  RectPath(cr, size.Bounds(), 0.5, 0);
  StrokeCurrent(cr, {36, 41, 50}, 1);
  PaintPanel(cr, {84, 30, 541, 340}, 8);
  PaintPanel(cr, {548, 30, 758, 340}, 8);
  for (const Rect& list : {kMacroList, kMacroEventList}) {
    PaintWell(cr, {list.left - 2, list.top - 2, list.right + 2, list.bottom + 2}, 3);
    cairo_rectangle(cr, list.left, list.top, list.Width(), list.Height());
    SetColour(cr, {0, 0, 0});
    cairo_fill(cr);
  }
  // Headings as small glyph rows keep the page free of fixed language.
  cairo_rectangle(cr, kMacroList.left, kMacroList.top - 9, 40, 3);
  cairo_rectangle(cr, kMacroEventList.left, kMacroEventList.top - 9, 40, 3);
  SetColour(cr, palette::kAccent);
  cairo_fill(cr);
  // Inside the insert and value panels.
  PaintWell(cr, {kMacroRepeatEdit.left - 2, kMacroRepeatEdit.top - 2, kMacroRepeatEdit.right + 2,
                 kMacroRepeatEdit.bottom + 2},
            3);
  PaintWell(cr, {kMacroValueEdit.left - 2, kMacroValueEdit.top - 2, kMacroValueEdit.right + 2,
                 kMacroValueEdit.bottom + 2},
            3);
  PaintWell(cr, {kMacroStatusText.left - 6, kMacroStatusText.top - 4, kMacroStatusText.right + 6,
                 kMacroStatusText.bottom + 4},
            4);
  cairo_move_to(cr, 558, 158.5);
  cairo_line_to(cr, 748, 158.5);
  cairo_move_to(cr, 558, 218.5);
  cairo_line_to(cr, 748, 218.5);
  StrokeCurrent(cr, {44, 50, 60}, 1);
}

void PaintMacroControls(cairo_t* cr, Look look) {
  PaintButton(cr, kMacroRecordButton, look, 4);
  // A red dot marks recording; the caption is the program's.
  cairo_new_sub_path(cr);
  cairo_arc(cr, kMacroRecordButton.left + 12, (kMacroRecordButton.top + kMacroRecordButton.bottom) / 2.0, 4.5, 0,
            2 * M_PI);
  SetColour(cr, look == Look::kNormal ? Rgb{190, 50, 60} : Rgb{255, 80, 90});
  cairo_fill(cr);

  const std::pair<Rect, ToolGlyph> tools[] = {
      {kMacroNewButton, ToolGlyph::kPlus},           {kMacroDeleteButton, ToolGlyph::kMinus},
      {kMacroInsertButton, ToolGlyph::kInsert},      {kMacroDeleteEventButton, ToolGlyph::kCross},
      {kMacroModifyEventButton, ToolGlyph::kPen},
  };
  for (const auto& [rect, glyph] : tools) {
    PaintButton(cr, rect, look, 3);
    PaintToolGlyph(cr, rect, glyph, GlyphColour(look));
  }
  // The pause toggle's caption starts 15 pixels in; the box sits before it.
  const Rect& toggle = kMacroPauseToggle;
  PaintCheckBox(cr, {toggle.left + 1, toggle.top + 1, toggle.left + 14, toggle.top + 14}, look);
  PaintRadio(cr, {kMacroKeyChoice.left + 1, kMacroKeyChoice.top + 2, kMacroKeyChoice.right - 1,
                  kMacroKeyChoice.top + 18},
             look);
  PaintRadio(cr, {kMacroPauseChoice.left + 1, kMacroPauseChoice.top + 2, kMacroPauseChoice.right - 1,
                  kMacroPauseChoice.top + 18},
             look);
  PaintButton(cr, kMacroOkButton, look, 4);
}

cairo_surface_t* MacroPicture(Size size, Look look) {
  cairo_surface_t* surface = NewSurface(size);
  Painter cr(surface);
  PaintMacroBackground(cr, size);
  PaintMacroControls(cr, look);
  // The covers take their look from the hover picture in every state.
  if (look == Look::kOver) {
    PaintCover(cr, kMacroUpperCover);
    PaintCover(cr, kMacroLowerCover);
  }
  return surface;
}

}  // namespace

void PaintMacroPage(Output& out) {
  cairo_surface_t* normal = MacroPicture(kMacroPageSize, Look::kNormal);
  cairo_surface_t* over = MacroPicture(kMacroPageHoverPressedSize, Look::kOver);
  cairo_surface_t* down = MacroPicture(kMacroPageHoverPressedSize, Look::kDown);
  out.ResourceBmp("macro_page_normal.bmp", normal);
  out.ResourceBmp("macro_page_hover.bmp", over);
  out.ResourceBmp("macro_page_pressed.bmp", down);
  for (cairo_surface_t* s : {normal, over, down}) cairo_surface_destroy(s);
}
