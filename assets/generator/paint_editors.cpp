// The key setting dialog and its four key-function editors.
#include <algorithm>
#include <cmath>

#include "drawing.h"
#include "layout/key_setting_layout.h"
#include "output.h"

namespace {

void PaintSelectableTab(cairo_t* cr, const Rect& r, Look look) {
  Rect tab{r.left + 1, r.top, r.right - 1, r.bottom};
  RoundedRectPath(cr, tab.left + 0.5, tab.top + 0.5, tab.Width() - 1, tab.Height() + 6, 5);
  switch (look) {
    case Look::kNormal:
      FillVertical(cr, tab.top, tab.bottom, {20, 22, 26}, {10, 11, 13}, true);
      StrokeCurrent(cr, {60, 68, 80}, 1);
      break;
    case Look::kOver:
      FillVertical(cr, tab.top, tab.bottom, {48, 55, 66}, {34, 39, 47}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1, 0.8);
      break;
    case Look::kDown:
      FillVertical(cr, tab.top, tab.bottom, {22, 124, 166}, {11, 70, 98}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1);
      break;
  }
}

cairo_surface_t* KeySettingPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kKeySettingSize);
  Painter cr(surface);
  PaintWindowBackground(cr, kKeySettingSize);
  // Header band with the dialog's own texts, drawn by the dialog.
  cairo_rectangle(cr, 0, 0, kKeySettingSize.width, 36);
  FillVertical(cr, 0, 36, {15, 17, 21}, {8, 9, 11});
  cairo_rectangle(cr, 0, 36, kKeySettingSize.width, 1);
  SetColour(cr, palette::kAccent, 0.7);
  cairo_fill(cr);
  // The tab strip rests on the content panel.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 37, kKeySettingSize.width, 27);
  cairo_clip(cr);
  for (const Rect& page : kKeySettingPageButtons) PaintSelectableTab(cr, page, look);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, 64, kKeySettingSize.width, 1);
  SetColour(cr, palette::kAccent, 0.8);
  cairo_fill(cr);

  // The editor area, framed.
  PaintWell(cr, {kEditorArea.left - 3, kEditorArea.top - 3, kEditorArea.right + 3, kEditorArea.bottom + 3}, 4);

  cairo_move_to(cr, 10, 250.5);
  cairo_line_to(cr, kKeySettingSize.width - 10, 250.5);
  StrokeCurrent(cr, {44, 50, 60}, 1);
  PaintCheckBox(cr, kKeySettingDisable, look);
  PaintButton(cr, kKeySettingRestore, look, 4);
  PaintButton(cr, kKeySettingOk, look, 4);

  if (look != Look::kNormal) {
    RectPath(cr, kKeySettingClose, 1.5, 4);
    SetColour(cr, look == Look::kDown ? Rgb{170, 40, 52} : Rgb{120, 34, 44});
    cairo_fill(cr);
  }
  PaintCloseGlyph(cr, kKeySettingClose, GlyphColour(look));

  RectPath(cr, kKeySettingSize.Bounds(), 0.5, 0);
  StrokeCurrent(cr, {66, 74, 88}, 1);
  return surface;
}

// The editors sit on the dialog's well; the basic and macro editors are covered by their list.
void PaintEditorBackground(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kEditorSize.width, kEditorSize.height);
  SetColour(cr, {15, 15, 15});
  cairo_fill(cr);
}

cairo_surface_t* ListEditorPicture() {
  cairo_surface_t* surface = NewSurface(kEditorSize);
  Painter cr(surface);
  PaintEditorBackground(cr);
  return surface;
}

cairo_surface_t* ComboEditorPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kEditorSize);
  Painter cr(surface);
  PaintEditorBackground(cr);
  // Modifier column with its names, then "+" and the captured key's field.
  PaintPanel(cr, {30, 34, 130, 144}, 6);
  for (const ModifierButtonLayout& modifier : kComboModifierButtons) {
    PaintCheckBox(cr, modifier.rect, look);
    Rect label{modifier.rect.right + 8, modifier.rect.top - 3, modifier.rect.right + 60, modifier.rect.bottom + 3};
    DrawText(cr, modifier.label, label, {9.5, true, false}, palette::kText, Align::kLeft);
  }
  DrawText(cr, "+", {132, 72, 166, 108}, {22, true, false}, palette::kAccent);
  const Rect& field = kComboKeyNameRepaint;
  PaintWell(cr, {field.left - 2, field.top - 3, field.right + 2, field.bottom + 3}, 4);
  RectPath(cr, {field.left - 2, field.top - 3, field.right + 2, field.bottom + 3}, 0.5, 4);
  StrokeCurrent(cr, palette::kAccent, 1, 0.7);
  // A small keyboard glyph above the field says "press a key".
  double x = field.left + 64, y = 50;
  RoundedRectPath(cr, x, y, 30, 16, 3);
  StrokeCurrent(cr, palette::kTextDim, 1.2);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 5; ++col) {
      cairo_rectangle(cr, x + 4 + col * 5, y + 3 + row * 4, 3, 2);
    }
  }
  cairo_rectangle(cr, x + 8, y + 11, 14, 2);
  SetColour(cr, palette::kTextDim);
  cairo_fill(cr);
  return surface;
}

enum class RowGlyph { kSound, kProgram, kFile, kFolder };

void PaintRowGlyph(cairo_t* cr, double x, double y, RowGlyph glyph, Rgb colour) {
  switch (glyph) {
    case RowGlyph::kSound:
      cairo_move_to(cr, x, y + 3);
      cairo_line_to(cr, x + 3, y + 3);
      cairo_line_to(cr, x + 7, y);
      cairo_line_to(cr, x + 7, y + 10);
      cairo_line_to(cr, x + 3, y + 7);
      cairo_line_to(cr, x, y + 7);
      cairo_close_path(cr);
      break;
    case RowGlyph::kProgram:
      cairo_rectangle(cr, x, y, 10, 10);
      cairo_move_to(cr, x, y + 3);
      cairo_line_to(cr, x + 10, y + 3);
      break;
    case RowGlyph::kFile:
      cairo_move_to(cr, x + 1, y);
      cairo_line_to(cr, x + 6, y);
      cairo_line_to(cr, x + 9, y + 3);
      cairo_line_to(cr, x + 9, y + 10);
      cairo_line_to(cr, x + 1, y + 10);
      cairo_close_path(cr);
      break;
    case RowGlyph::kFolder:
      cairo_move_to(cr, x, y + 1);
      cairo_line_to(cr, x + 4, y + 1);
      cairo_line_to(cr, x + 5, y + 3);
      cairo_line_to(cr, x + 10, y + 3);
      cairo_line_to(cr, x + 10, y + 10);
      cairo_line_to(cr, x, y + 10);
      cairo_close_path(cr);
      break;
  }
  StrokeCurrent(cr, colour, 1.1);
}

cairo_surface_t* AdvancedEditorPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kEditorSize);
  Painter cr(surface);
  PaintEditorBackground(cr);
  const RowGlyph glyphs[] = {RowGlyph::kSound, RowGlyph::kProgram, RowGlyph::kFile, RowGlyph::kFolder};
  for (size_t i = 0; i < kAdvancedRows.size(); ++i) {
    const AdvancedRowLayout& row = kAdvancedRows[i];
    Rect band{8, std::min({row.selector.top, row.openButton.top, row.label.top}) - 1, 368,
              std::max({row.selector.bottom, row.openButton.bottom, row.label.bottom}) + 1};
    RectPath(cr, band, 0.5, 4);
    SetColour(cr, i % 2 == 0 ? Rgb{21, 22, 25} : Rgb{18, 19, 22});
    cairo_fill(cr);
    cairo_rectangle(cr, band.left, band.top + 4, 2, band.Height() - 8);
    SetColour(cr, palette::kAccent, 0.8);
    cairo_fill(cr);
    // What the row opens, after its open button.
    PaintRowGlyph(cr, row.openButton.right + 5.5, (row.openButton.top + row.openButton.bottom) / 2.0 - 4.5,
                  glyphs[i], palette::kTextDim);
    PaintRadio(cr, row.selector, look);
    PaintWell(cr, row.pathField, 3);
    PaintButton(cr, row.openButton, look, 4);
  }
  return surface;
}

}  // namespace

void PaintKeySetting(Output& out) {
  cairo_surface_t* normal = KeySettingPicture(Look::kNormal);
  cairo_surface_t* over = KeySettingPicture(Look::kOver);
  cairo_surface_t* down = KeySettingPicture(Look::kDown);
  out.SkinSet(kKeySettingSkins, normal, down, over);
  for (cairo_surface_t* s : {normal, over, down}) cairo_surface_destroy(s);
}

void PaintEditors(Output& out) {
  for (const SkinFiles& files : {kBaseEditorSkins, kMacroEditorSkins}) {
    cairo_surface_t* list = ListEditorPicture();
    out.SkinSet(files, list, list, list);
    cairo_surface_destroy(list);
  }
  cairo_surface_t* looks[3];
  for (Look look : kAllLooks) looks[static_cast<int>(look)] = ComboEditorPicture(look);
  out.SkinSet(kComboEditorSkins, looks[0], looks[2], looks[1]);
  for (cairo_surface_t* s : looks) cairo_surface_destroy(s);
  for (Look look : kAllLooks) looks[static_cast<int>(look)] = AdvancedEditorPicture(look);
  out.SkinSet(kAdvancedEditorSkins, looks[0], looks[2], looks[1]);
  for (cairo_surface_t* s : looks) cairo_surface_destroy(s);
}
