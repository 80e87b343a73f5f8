#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "layout/geometry.h"
#include "layout/scale.h"

struct Rgb {
  int red;
  int green;
  int blue;
};

// The look of one control in the three pictures of a skinned window.
enum class Look { kNormal, kOver, kDown };
inline constexpr Look kAllLooks[] = {Look::kNormal, Look::kOver, Look::kDown};

namespace palette {
inline constexpr Rgb kKeyColour{228, 0, 127};  // cut out of window outlines
inline constexpr Rgb kWindowTop{24, 27, 33};
inline constexpr Rgb kWindowBottom{11, 12, 15};
inline constexpr Rgb kPanelTop{30, 34, 41};
inline constexpr Rgb kPanelBottom{20, 23, 28};
inline constexpr Rgb kPanelBorder{50, 57, 68};
inline constexpr Rgb kWell{9, 10, 12};
inline constexpr Rgb kWellBorder{44, 50, 60};
inline constexpr Rgb kAccent{23, 148, 195};
inline constexpr Rgb kAccentBright{72, 200, 242};
inline constexpr Rgb kAccentDeep{10, 74, 102};
inline constexpr Rgb kText{196, 204, 215};
inline constexpr Rgb kTextDim{112, 122, 138};
inline constexpr Rgb kWhite{245, 248, 252};
}  // namespace palette

// The scale every picture is drawn at: surfaces are made at the scaled size and painters
// draw in 100 % units, so one drawing serves every scale.
void SetDrawScale(const Scale& scale);
const Scale& DrawScale();

// A surface of the given 100 % size at the draw scale.
cairo_surface_t* NewSurface(Size size);
// A cairo context that frees itself; it draws in 100 % units at the draw scale.
struct Painter {
  explicit Painter(cairo_surface_t* surface) : cr(cairo_create(surface)) {
    if (!DrawScale().IsIdentity()) cairo_scale(cr, DrawScale().Factor(), DrawScale().Factor());
  }
  ~Painter() { cairo_destroy(cr); }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  operator cairo_t*() const { return cr; }
  cairo_t* cr;
};

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
Rgb Mix(Rgb a, Rgb b, double t);
void RoundedRectPath(cairo_t* cr, double x, double y, double width, double height, double radius);
void RectPath(cairo_t* cr, const Rect& rect, double inset, double radius);
void QuadPath(cairo_t* cr, const Quad& quad, double inset = 0);
// Fills the current path with a vertical gradient from top to bottom of the given span.
void FillVertical(cairo_t* cr, double top, double bottom, Rgb topColour, Rgb bottomColour, bool preserve = false);
void StrokeCurrent(cairo_t* cr, Rgb colour, double width, double alpha = 1.0);

enum class Align { kLeft, kCentre, kRight };
struct Font {
  double size = 11;
  bool bold = false;
  bool condensed = false;
};
// One line of text, vertically centred in the box.
void DrawText(cairo_t* cr, const std::string& text, const Rect& box, Font font, Rgb colour,
              Align align = Align::kCentre);
double TextWidth(cairo_t* cr, const std::string& text, Font font);

// Fills the whole surface with the window background gradient.
void PaintWindowBackground(cairo_t* cr, Size size);
// A raised panel and a sunken well (for edits, lists and texts drawn by the program).
void PaintPanel(cairo_t* cr, const Rect& rect, double radius = 6);
void PaintWell(cairo_t* cr, const Rect& rect, double radius = 3);
// A push button's face in one look, covering exactly its rectangle.
void PaintButton(cairo_t* cr, const Rect& rect, Look look, double radius = 4);
// A small square switch (check box) in one look; down means checked.
void PaintCheckBox(cairo_t* cr, const Rect& rect, Look look);
// A round selector in one look; down means selected.
void PaintRadio(cairo_t* cr, const Rect& rect, Look look);
// The colour of glyphs drawn on a button in this look.
Rgb GlyphColour(Look look);
void PaintCloseGlyph(cairo_t* cr, const Rect& rect, Rgb colour);

// Sets every pixel outside the shape to the key colour, exactly, so that the programs cut it
// away; edge pixels inside keep their anti-aliased blend with what was painted beneath.
void CutOutside(cairo_surface_t* surface, const std::function<void(cairo_t*)>& shapePath);
