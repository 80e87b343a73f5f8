// The main window and the keyboard page with its keyboard picture.
#include <cmath>
#include <string>

#include "drawing.h"
#include "layout/keyboard_page_layout.h"
#include "layout/main_window_layout.h"
#include "output.h"

namespace {

void PaintTab(cairo_t* cr, const Quad& tab, Look look) {
  Rect box = tab.BoundingBox();
  QuadPath(cr, tab, 0.5);
  switch (look) {
    case Look::kNormal:
      FillVertical(cr, box.top, box.bottom, {22, 24, 29}, {10, 11, 13}, true);
      StrokeCurrent(cr, {60, 68, 80}, 1);
      break;
    case Look::kOver:
      FillVertical(cr, box.top, box.bottom, {46, 53, 64}, {30, 35, 43}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1, 0.8);
      break;
    case Look::kDown:
      FillVertical(cr, box.top, box.bottom, {20, 118, 158}, {9, 58, 82}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1);
      break;
  }
  // A light line along the bottom edge marks the tab that is chosen.
  if (look == Look::kDown) {
    cairo_move_to(cr, tab.corners[1].x + 4, box.bottom - 2.5);
    cairo_line_to(cr, tab.corners[2].x - 4, box.bottom - 2.5);
    StrokeCurrent(cr, palette::kWhite, 1.5, 0.8);
  }
}

void PaintWindowButton(cairo_t* cr, const Rect& rect, Look look, bool isClose) {
  if (look != Look::kNormal) {
    RectPath(cr, rect, 1.5, 5);
    if (look == Look::kDown) {
      SetColour(cr, isClose ? Rgb{170, 40, 52} : palette::kAccentDeep);
    } else {
      SetColour(cr, isClose ? Rgb{120, 34, 44} : Rgb{48, 55, 66});
    }
    cairo_fill(cr);
  }
  Rgb glyph = GlyphColour(look);
  if (isClose) {
    PaintCloseGlyph(cr, rect, glyph);
  } else {
    double cy = std::round((rect.top + rect.bottom) / 2.0) + 0.5;
    cairo_move_to(cr, rect.left + 10, cy + 3);
    cairo_line_to(cr, rect.right - 10, cy + 3);
    StrokeCurrent(cr, glyph, 1.6);
  }
}

cairo_surface_t* MainWindowPicture(Look look) {
  cairo_surface_t* surface = NewSurface(kMainWindowSize);
  Painter cr(surface);
  PaintWindowBackground(cr, kMainWindowSize);
  Rect frame = kMainWindowSize.Bounds();
  RectPath(cr, frame, 0.5, 0);
  StrokeCurrent(cr, {58, 66, 78}, 1);

  // Brand line in the header.
  DrawText(cr, "TAVIX", {26, 18, 160, 52}, {26, true, false}, palette::kWhite, Align::kLeft);
  double brandWidth = TextWidth(cr, "TAVIX", {26, true, false});
  DrawText(cr, "Z38", {static_cast<int>(30 + brandWidth), 18, 260, 52}, {26, true, false}, palette::kAccentBright,
           Align::kLeft);
  DrawText(cr, "GAMING KEYBOARD CONFIGURATION", {28, 52, 400, 66}, {9, false, false}, palette::kTextDim,
           Align::kLeft);

  // Accent rule under the header, fading towards the right.
  cairo_pattern_t* rule = cairo_pattern_create_linear(0, 0, kMainWindowSize.width, 0);
  cairo_pattern_add_color_stop_rgba(rule, 0, 23 / 255.0, 148 / 255.0, 195 / 255.0, 0.9);
  cairo_pattern_add_color_stop_rgba(rule, 0.7, 23 / 255.0, 148 / 255.0, 195 / 255.0, 0.15);
  cairo_pattern_add_color_stop_rgba(rule, 1, 23 / 255.0, 148 / 255.0, 195 / 255.0, 0.0);
  cairo_rectangle(cr, 1, 74, kMainWindowSize.width - 2, 1);
  cairo_set_source(cr, rule);
  cairo_fill(cr);
  cairo_pattern_destroy(rule);

  // The tab strip sits on a line that runs into the keyboard page below it.
  cairo_rectangle(cr, 1, 121, kMainWindowSize.width - 2, 2);
  SetColour(cr, palette::kAccent, 0.55);
  cairo_fill(cr);

  for (const Quad& tab : kMainTabs) PaintTab(cr, tab, look);
  PaintWindowButton(cr, kMainMinimiseButton, look, false);
  PaintWindowButton(cr, kMainHideButton, look, true);
  return surface;
}

// ---- keyboard page ----

struct KeyLook {
  Rgb faceTop, faceBottom, border, legend;
};

KeyLook KeyLookFor(Look look) {
  switch (look) {
    case Look::kNormal:
      return {{52, 57, 67}, {36, 40, 47}, {70, 78, 92}, {188, 197, 210}};
    case Look::kOver:
      return {{66, 74, 87}, {46, 52, 62}, palette::kAccentBright, palette::kWhite};
    case Look::kDown:
      return {{26, 150, 198}, {12, 92, 128}, {110, 215, 250}, palette::kWhite};
  }
  return {};
}

void PaintLegend(cairo_t* cr, const std::string& legend, const Rect& face, Rgb colour) {
  size_t lineBreak = legend.find('\n');
  if (lineBreak != std::string::npos) {
    // Shifted symbol above, plain symbol below.
    Rect upper{face.left, face.top + 1, face.right, face.top + face.Height() / 2};
    Rect lower{face.left, face.top + face.Height() / 2, face.right, face.bottom - 1};
    DrawText(cr, legend.substr(0, lineBreak), upper, {8.5, false, false}, Mix(colour, palette::kTextDim, 0.35));
    DrawText(cr, legend.substr(lineBreak + 1), lower, {9.5, true, false}, colour);
    return;
  }
  Font font{legend.size() == 1 ? 11.0 : 8.5, legend.size() <= 3, legend.size() > 4};
  // Arrows are three bytes of UTF-8 but one glyph.
  if (legend.size() == 3 && static_cast<unsigned char>(legend[0]) >= 0x80) font = {12, true, false};
  double available = face.Width() - 3;
  while (font.size > 6.5 && TextWidth(cr, legend, font) > available) font.size -= 0.5;
  DrawText(cr, legend, face, font, colour);
}

void PaintKeyCap(cairo_t* cr, const Rect& key, const std::string& legend, Look look) {
  KeyLook k = KeyLookFor(look);
  // Shadow skirt: the whole key rectangle.
  RectPath(cr, key, 0.5, 4);
  FillVertical(cr, key.top, key.bottom, {20, 22, 27}, {8, 9, 11}, true);
  StrokeCurrent(cr, look == Look::kNormal ? Rgb{40, 45, 54} : k.border, 1, look == Look::kNormal ? 1 : 0.8);
  // Top face, lower when pressed.
  int drop = look == Look::kDown ? 2 : 0;
  Rect face{key.left + 3, key.top + 2 + drop, key.right - 3, key.bottom - 5 + drop};
  RectPath(cr, face, 0, 3);
  FillVertical(cr, face.top, face.bottom, k.faceTop, k.faceBottom, true);
  StrokeCurrent(cr, k.border, 1, look == Look::kNormal ? 0.55 : 0.9);
  cairo_move_to(cr, face.left + 3, face.top + 1.5);
  cairo_line_to(cr, face.right - 3, face.top + 1.5);
  StrokeCurrent(cr, {255, 255, 255}, 1, 0.10);
  PaintLegend(cr, legend, face, k.legend);
}

void PaintPolygonButton(cairo_t* cr, const Quad& outline, const std::string& label, Look look, Font font) {
  KeyLook k = KeyLookFor(look);
  Rect box = outline.BoundingBox();
  QuadPath(cr, outline, 0.5);
  FillVertical(cr, box.top, box.bottom, k.faceTop, k.faceBottom, true);
  StrokeCurrent(cr, k.border, 1);
  DrawText(cr, label, box, font, k.legend);
}

void PaintApplyButton(cairo_t* cr, Look look) {
  Rect box = kApplyButton.BoundingBox();
  QuadPath(cr, kApplyButton, 0.5);
  switch (look) {
    case Look::kNormal:
      FillVertical(cr, box.top, box.bottom, {16, 96, 130}, {8, 56, 78}, true);
      StrokeCurrent(cr, palette::kAccent, 1);
      break;
    case Look::kOver:
      FillVertical(cr, box.top, box.bottom, {30, 140, 186}, {14, 86, 118}, true);
      StrokeCurrent(cr, palette::kAccentBright, 1.5);
      break;
    case Look::kDown:
      FillVertical(cr, box.top, box.bottom, {70, 200, 242}, {26, 150, 198}, true);
      StrokeCurrent(cr, palette::kWhite, 1);
      break;
  }
  // A check mark and the word, centred in the wide part of the outline.
  Rect text{box.left + 40, box.top, box.right - 6, box.bottom};
  DrawText(cr, "APPLY", text, {13, true, false}, palette::kWhite);
  double x = box.left + 38, y = (box.top + box.bottom) / 2.0;
  cairo_move_to(cr, x - 6, y);
  cairo_line_to(cr, x - 2, y + 4);
  cairo_line_to(cr, x + 6, y - 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeCurrent(cr, palette::kWhite, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PaintGlobe(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 0.45, 1);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  StrokeCurrent(cr, colour, 1.1);
}

void PaintLinkToggle(cairo_t* cr, Look look) {
  const Rect& r = kProgramLinkButton;
  if (look == Look::kOver) {
    RectPath(cr, r, 0.5, 3);
    SetColour(cr, {255, 255, 255}, 0.05);
    cairo_fill(cr);
  }
  Rect box{r.left + 2, r.top + 2, r.left + 14, r.top + 14};
  PaintCheckBox(cr, box, look);
  // Two chain links.
  Rgb colour = look == Look::kNormal ? palette::kTextDim : palette::kAccentBright;
  double cy = (r.top + r.bottom) / 2.0;
  for (double x : {r.left + 24.0, r.left + 31.0}) {
    RoundedRectPath(cr, x - 5, cy - 3, 10, 6, 3);
  }
  StrokeCurrent(cr, colour, 1.3);
  DrawText(cr, "Link to program", {r.left + 42, r.top, r.right, r.bottom}, {8.5, false, false},
           look == Look::kNormal ? palette::kTextDim : palette::kText, Align::kLeft);
}

cairo_surface_t* KeyboardPagePicture(Look look) {
  cairo_surface_t* surface = NewSurface(kKeyboardPageSize);
  {
    Painter cr(surface);
    // What the main window shows around the page's rounded corners.
    cairo_rectangle(cr, 0, 0, kKeyboardPageSize.width, kKeyboardPageSize.height);
    SetColour(cr, {14, 16, 20});
    cairo_fill(cr);
    RoundedRectPath(cr, 0, 0, kKeyboardPageSize.width, kKeyboardPageSize.height, 10);
    FillVertical(cr, 0, kKeyboardPageSize.height, {19, 21, 26}, {12, 13, 16}, true);
    cairo_clip(cr);
    RoundedRectPath(cr, 0.5, 0.5, kKeyboardPageSize.width - 1, kKeyboardPageSize.height - 1, 10);
    StrokeCurrent(cr, {44, 50, 60}, 1);

    // The keyboard body: a plate with an accent glow along its lower edge.
    Rect plate{84, 46, 866, 336};
    RectPath(cr, {plate.left - 3, plate.top - 3, plate.right + 3, plate.bottom + 6}, 0, 18);
    SetColour(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    RectPath(cr, plate, 0.5, 16);
    FillVertical(cr, plate.top, plate.bottom, {38, 42, 50}, {22, 24, 29}, true);
    StrokeCurrent(cr, {66, 74, 88}, 1);
    cairo_move_to(cr, plate.left + 40, plate.bottom - 1.5);
    cairo_line_to(cr, plate.right - 40, plate.bottom - 1.5);
    StrokeCurrent(cr, palette::kAccentBright, 2, 0.55);
    // Recessed key bed under the main block, navigation block and keypad.
    for (Rect bed : {Rect{94, 92, 601, 329}, Rect{604, 92, 713, 318}, Rect{714, 136, 856, 318}}) {
      RectPath(cr, bed, 0.5, 6);
      SetColour(cr, {13, 14, 17});
      cairo_fill_preserve(cr);
      StrokeCurrent(cr, {0, 0, 0}, 1, 0.5);
    }
    DrawText(cr, "TAVIX", {700, 58, 790, 80}, {12, true, false}, {90, 100, 116}, Align::kLeft);
    DrawText(cr, "Z38", {749, 58, 820, 80}, {12, true, false}, palette::kAccent, Align::kLeft);
    // Lock indicators above the keypad.
    for (int i = 0; i < 3; ++i) {
      double x = 742 + i * 34;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, 112, 3, 0, 2 * M_PI);
      SetColour(cr, palette::kAccent, 0.75);
      cairo_fill(cr);
    }

    for (const GKeyLayout& g : kGKeyButtons) {
      PaintPolygonButton(cr, g.outline, std::string(g.legend), look, {9, true, false});
    }
    for (const KeyButtonLayout& key : kKeyButtons) PaintKeyCap(cr, key.rect, std::string(key.legend), look);

    // Lower band: status line, language, program link, profiles and apply.
    cairo_move_to(cr, 12, 446.5);
    cairo_line_to(cr, kKeyboardPageSize.width - 12, 446.5);
    StrokeCurrent(cr, {44, 50, 60}, 1);
    PaintWell(cr, kStatusLine, 4);
    cairo_rectangle(cr, kStatusLine.left + 1, kStatusLine.top + 3, 2, kStatusLine.Height() - 6);
    SetColour(cr, palette::kAccent, 0.8);
    cairo_fill(cr);
    // Frame of the flag picture, just outside the control.
    RectPath(cr, {kLanguagePicture.left - 2, kLanguagePicture.top - 2, kLanguagePicture.right + 2,
                  kLanguagePicture.bottom + 2},
             0.5, 2);
    StrokeCurrent(cr, {58, 66, 78}, 1);
    PaintButton(cr, kLanguageButton, look, 3);
    PaintGlobe(cr, kLanguageButton.left + 12, (kLanguageButton.top + kLanguageButton.bottom) / 2.0, 5.5,
               GlyphColour(look));
    double ax = kLanguageButton.left + 28, ay = (kLanguageButton.top + kLanguageButton.bottom) / 2.0;
    cairo_move_to(cr, ax - 4, ay + 2);
    cairo_line_to(cr, ax, ay - 2);
    cairo_line_to(cr, ax + 4, ay + 2);
    StrokeCurrent(cr, GlyphColour(look), 1.4);

    PaintLinkToggle(cr, look);
    PaintWell(cr, kProfileTextWell, 3);
    PaintWell(cr, kLinkedProgramButton, 3);
    if (look == Look::kOver) {
      RectPath(cr, kLinkedProgramButton, 0.5, 3);
      StrokeCurrent(cr, palette::kAccentBright, 1);
    }

    for (size_t i = 0; i < kProfileButtons.size(); ++i) {
      std::string label = std::to_string(i + 1);
      label.insert(label.begin(), 'P');
      PaintPolygonButton(cr, kProfileButtons[i], label, look, {12, true, false});
    }
    PaintApplyButton(cr, look);
  }
  CutOutside(surface, [](cairo_t* cr) {
    RoundedRectPath(cr, 0, 0, kKeyboardPageSize.width, kKeyboardPageSize.height, 10);
  });
  return surface;
}

}  // namespace

void PaintMainWindow(Output& out) {
  cairo_surface_t* normal = MainWindowPicture(Look::kNormal);
  cairo_surface_t* over = MainWindowPicture(Look::kOver);
  cairo_surface_t* down = MainWindowPicture(Look::kDown);
  out.SkinSet(kMainWindowSkins, normal, down, over);
  for (cairo_surface_t* s : {normal, over, down}) cairo_surface_destroy(s);
}

void PaintKeyboardPage(Output& out) {
  cairo_surface_t* normal = KeyboardPagePicture(Look::kNormal);
  cairo_surface_t* over = KeyboardPagePicture(Look::kOver);
  cairo_surface_t* down = KeyboardPagePicture(Look::kDown);
  out.SkinSet(kKeyboardPageSkins, normal, down, over);
  for (cairo_surface_t* s : {normal, over, down}) cairo_surface_destroy(s);
}
