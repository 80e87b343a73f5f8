// Resources of the configuration program: scroll-bar skin, flags, language list pictures,
// popup background, program and tray icons.
#include <cmath>
#include <string>
#include <utility>

#include "drawing.h"
#include "layout/resource_ids.h"
#include "output.h"

namespace {

// ---- scroll-bar skin: columns up, down, v-thumb, v-track, left, right, h-thumb, h-track, size box ----

void Arrow(cairo_t* cr, double cx, double cy, double angle, Rgb colour) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, -3.5, 2);
  cairo_line_to(cr, 0, -2);
  cairo_line_to(cr, 3.5, 2);
  cairo_restore(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokeCurrent(cr, colour, 1.6);
}

cairo_surface_t* ScrollBarSkin() {
  cairo_surface_t* surface = NewSurface(kScrollBarSkinSize);
  Painter cr(surface);
  const int s = kScrollBarCell;
  cairo_rectangle(cr, 0, 0, kScrollBarSkinSize.width, kScrollBarSkinSize.height);
  SetColour(cr, {15, 15, 15});
  cairo_fill(cr);
  const Rgb arrowColour[3] = {{100, 112, 130}, {200, 210, 222}, {72, 200, 242}};
  const Rgb thumbColour[3] = {{58, 64, 76}, {80, 90, 106}, {23, 148, 195}};
  for (int row = 0; row < 3; ++row) {
    double y = row * s;
    for (int column = 0; column < 9; ++column) {
      double x = column * s;
      double cx = x + s / 2.0, cy = y + s / 2.0;
      switch (column) {
        case 0:
        case 1:
        case 4:
        case 5: {
          if (row > 0) {
            RoundedRectPath(cr, x + 2, y + 2, s - 4, s - 4, 3);
            SetColour(cr, row == 1 ? Rgb{36, 40, 48} : Rgb{12, 60, 82});
            cairo_fill(cr);
          }
          const double angles[] = {0, M_PI, 0, 0, -M_PI / 2, M_PI / 2};
          Arrow(cr, cx, cy, angles[column], arrowColour[row]);
          break;
        }
        case 2:
          // Vertical thumb: rounded ends lie in the first and last 3 rows of the cell.
          RoundedRectPath(cr, x + 5, y, s - 10, s, 3);
          SetColour(cr, thumbColour[row]);
          cairo_fill(cr);
          break;
        case 6:
          RoundedRectPath(cr, x, y + 5, s, s - 10, 3);
          SetColour(cr, thumbColour[row]);
          cairo_fill(cr);
          break;
        case 3:
          cairo_rectangle(cr, x + 8, y, 2, s);
          SetColour(cr, {30, 33, 39});
          cairo_fill(cr);
          break;
        case 7:
          cairo_rectangle(cr, x, y + 8, s, 2);
          SetColour(cr, {30, 33, 39});
          cairo_fill(cr);
          break;
        case 8:
          for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, x + s - 3, y + 5 + i * 4);
            cairo_line_to(cr, x + 5 + i * 4, y + s - 3);
          }
          StrokeCurrent(cr, arrowColour[row], 1);
          break;
      }
    }
  }
  return surface;
}

// ---- flags ----

enum class Country { kChina, kNetherlands, kUnitedKingdom, kFrance, kGermany, kItaly, kKorea, kPortugal,
                     kRussia, kSpain, kUkraine };

void Bands(cairo_t* cr, double w, double h, bool vertical, std::initializer_list<std::pair<double, Rgb>> bands) {
  double at = 0;
  for (const auto& [share, colour] : bands) {
    if (vertical) {
      cairo_rectangle(cr, at * w, 0, share * w + 0.5, h);
    } else {
      cairo_rectangle(cr, 0, at * h, w, share * h + 0.5);
    }
    SetColour(cr, colour);
    cairo_fill(cr);
    at += share;
  }
}

void Star(cairo_t* cr, double cx, double cy, double r, double rotation) {
  for (int i = 0; i < 10; ++i) {
    double radius = i % 2 == 0 ? r : r * 0.4;
    double a = -M_PI / 2 + rotation + i * M_PI / 5;
    cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  cairo_close_path(cr);
}

void PaintFlag(cairo_t* cr, Country country, double w, double h) {
  const Rgb white{255, 255, 255};
  switch (country) {
    case Country::kChina:
      Bands(cr, w, h, false, {{1, {222, 41, 16}}});
      SetColour(cr, {255, 222, 0});
      Star(cr, w * 0.17, h * 0.3, h * 0.2, 0);
      cairo_fill(cr);
      for (int i = 0; i < 4; ++i) {
        const double px[] = {0.33, 0.4, 0.4, 0.33}, py[] = {0.12, 0.22, 0.38, 0.48};
        Star(cr, w * px[i], h * py[i], h * 0.07, 0.4);
        cairo_fill(cr);
      }
      break;
    case Country::kNetherlands:
      Bands(cr, w, h, false, {{1 / 3.0, {174, 28, 40}}, {1 / 3.0, white}, {1 / 3.0, {33, 70, 139}}});
      break;
    case Country::kUnitedKingdom: {
      Bands(cr, w, h, false, {{1, {1, 33, 105}}});
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, w, h);
      cairo_move_to(cr, w, 0);
      cairo_line_to(cr, 0, h);
      StrokeCurrent(cr, white, h * 0.2);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, w, h);
      cairo_move_to(cr, w, 0);
      cairo_line_to(cr, 0, h);
      StrokeCurrent(cr, {200, 16, 46}, h * 0.07);
      cairo_move_to(cr, w / 2, 0);
      cairo_line_to(cr, w / 2, h);
      cairo_move_to(cr, 0, h / 2);
      cairo_line_to(cr, w, h / 2);
      StrokeCurrent(cr, white, h * 0.33);
      cairo_move_to(cr, w / 2, 0);
      cairo_line_to(cr, w / 2, h);
      cairo_move_to(cr, 0, h / 2);
      cairo_line_to(cr, w, h / 2);
      StrokeCurrent(cr, {200, 16, 46}, h * 0.2);
      break;
    }
    case Country::kFrance:
      Bands(cr, w, h, true, {{1 / 3.0, {0, 35, 149}}, {1 / 3.0, white}, {1 / 3.0, {237, 41, 57}}});
      break;
    case Country::kGermany:
      Bands(cr, w, h, false, {{1 / 3.0, {0, 0, 0}}, {1 / 3.0, {221, 0, 0}}, {1 / 3.0, {255, 206, 0}}});
      break;
    case Country::kItaly:
      Bands(cr, w, h, true, {{1 / 3.0, {0, 146, 70}}, {1 / 3.0, white}, {1 / 3.0, {206, 43, 55}}});
      break;
    case Country::kKorea: {
      Bands(cr, w, h, false, {{1, white}});
      double cx = w / 2, cy = h / 2, r = h * 0.25;
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
      SetColour(cr, {205, 46, 58});
      cairo_fill(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r, 0, M_PI);
      SetColour(cr, {0, 71, 160});
      cairo_fill(cr);
      // Trigrams as short bars in the four corners.
      SetColour(cr, {0, 0, 0});
      for (int corner = 0; corner < 4; ++corner) {
        double x = corner % 2 == 0 ? w * 0.12 : w * 0.76;
        double y = corner < 2 ? h * 0.14 : h * 0.64;
        for (int bar = 0; bar < 3; ++bar) cairo_rectangle(cr, x, y + bar * h * 0.08, w * 0.12, h * 0.05);
      }
      cairo_fill(cr);
      break;
    }
    case Country::kPortugal: {
      Bands(cr, w, h, true, {{0.4, {0, 102, 0}}, {0.6, {255, 0, 0}}});
      cairo_new_sub_path(cr);
      cairo_arc(cr, w * 0.4, h / 2, h * 0.24, 0, 2 * M_PI);
      SetColour(cr, {255, 230, 0});
      cairo_fill(cr);
      cairo_rectangle(cr, w * 0.4 - h * 0.1, h / 2 - h * 0.12, h * 0.2, h * 0.24);
      SetColour(cr, {230, 230, 230});
      cairo_fill(cr);
      break;
    }
    case Country::kRussia:
      Bands(cr, w, h, false, {{1 / 3.0, white}, {1 / 3.0, {0, 57, 166}}, {1 / 3.0, {213, 43, 30}}});
      break;
    case Country::kSpain:
      Bands(cr, w, h, false, {{0.25, {170, 21, 27}}, {0.5, {241, 191, 0}}, {0.25, {170, 21, 27}}});
      break;
    case Country::kUkraine:
      Bands(cr, w, h, false, {{0.5, {0, 87, 183}}, {0.5, {255, 215, 0}}});
      break;
  }
}

struct FlagPicture {
  int flagBitmap;
  int listPicture;
  Country country;
  const char* file;
};
constexpr FlagPicture kFlags[] = {
    {162, 173, Country::kChina, "cn"},         {163, 175, Country::kNetherlands, "nl"},
    {164, 174, Country::kUnitedKingdom, "en"}, {165, 176, Country::kFrance, "fr"},
    {166, 183, Country::kGermany, "de"},       {167, 177, Country::kItaly, "it"},
    {168, 184, Country::kKorea, "kr"},         {169, 178, Country::kPortugal, "pt"},
    {170, 179, Country::kRussia, "ru"},        {171, 180, Country::kSpain, "es"},
    {172, 182, Country::kUkraine, "ua"},
};

cairo_surface_t* FlagSurface(Country country, Size size, bool rounded) {
  cairo_surface_t* surface = NewSurface(size);
  Painter cr(surface);
  if (rounded) {
    RoundedRectPath(cr, 0, 0, size.width, size.height, 2);
    cairo_clip(cr);
  }
  PaintFlag(cr, country, size.width, size.height);
  RoundedRectPath(cr, 0.5, 0.5, size.width - 1, size.height - 1, rounded ? 2 : 0);
  StrokeCurrent(cr, {0, 0, 0}, 1, 0.35);
  return surface;
}

cairo_surface_t* PopupBackground() {
  cairo_surface_t* surface = NewSurface(kPopupBackgroundSize);
  Painter cr(surface);
  // Opaque: the popup's text is dark and the picture is stretched between 32-pixel corners.
  cairo_rectangle(cr, 0, 0, kPopupBackgroundSize.width, kPopupBackgroundSize.height);
  FillVertical(cr, 0, kPopupBackgroundSize.height, {238, 241, 245}, {222, 227, 233});
  cairo_rectangle(cr, 0.5, 0.5, kPopupBackgroundSize.width - 1, kPopupBackgroundSize.height - 1);
  StrokeCurrent(cr, {23, 148, 195}, 1);
  cairo_rectangle(cr, 1, 1, kPopupBackgroundSize.width - 2, 2);
  SetColour(cr, {23, 148, 195});
  cairo_fill(cr);
  return surface;
}

// ---- icons ----

cairo_surface_t* ProgramIcon(int size) {
  cairo_surface_t* surface = NewSurface({size, size});
  Painter cr(surface);
  double s = size / 32.0;
  cairo_scale(cr, s, s);
  // A key cap seen from above with a glowing "Z".
  RoundedRectPath(cr, 1, 1, 30, 30, 7);
  FillVertical(cr, 1, 31, {44, 50, 60}, {14, 16, 20}, true);
  StrokeCurrent(cr, {72, 200, 242}, 1.5);
  RoundedRectPath(cr, 6, 5, 20, 19, 4);
  FillVertical(cr, 5, 24, {60, 68, 80}, {34, 38, 46});
  cairo_move_to(cr, 11, 9.5);
  cairo_line_to(cr, 21, 9.5);
  cairo_line_to(cr, 11, 19.5);
  cairo_line_to(cr, 21, 19.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeCurrent(cr, {72, 200, 242}, 2.6);
  return surface;
}

cairo_surface_t* GearIcon(int size) {
  cairo_surface_t* surface = NewSurface({size, size});
  Painter cr(surface);
  double s = size / 16.0;
  cairo_scale(cr, s, s);
  double cx = 8, cy = 8;
  // Eight teeth: each a flat top on the outer radius between two slopes down to the rim.
  const double outer = 7.4, rim = 5.5, step = 2 * M_PI / 8;
  for (int tooth = 0; tooth < 8; ++tooth) {
    double a = tooth * step;
    for (auto [offset, radius] : {std::pair{-0.42, rim}, std::pair{-0.2, outer}, std::pair{0.2, outer},
                                  std::pair{0.42, rim}}) {
      cairo_line_to(cr, cx + radius * std::cos(a + offset), cy + radius * std::sin(a + offset));
    }
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, 2.4, 2 * M_PI, 0);
  SetColour(cr, {44, 62, 84});
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, 1.6, 0, 2 * M_PI);
  SetColour(cr, {23, 148, 195});
  cairo_fill(cr);
  return surface;
}

cairo_surface_t* PowerIcon(int size) {
  cairo_surface_t* surface = NewSurface({size, size});
  Painter cr(surface);
  double s = size / 16.0;
  cairo_scale(cr, s, s);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 8, 8.6, 5.6, -M_PI / 2 + 0.75, 3 * M_PI / 2 - 0.75);
  cairo_move_to(cr, 8, 1.8);
  cairo_line_to(cr, 8, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  StrokeCurrent(cr, {196, 40, 52}, 2);
  return surface;
}

void WriteIcon(Output& out, const std::string& file, cairo_surface_t* (*paint)(int), std::initializer_list<int> sizes) {
  std::vector<cairo_surface_t*> surfaces;
  for (int size : sizes) surfaces.push_back(paint(size));
  out.ResourceIco(file, surfaces);
  for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
}

}  // namespace

void PaintLanguagePictures(Output& out) {
  cairo_surface_t* scroll = ScrollBarSkin();
  out.ResourceBmp("scroll_bar.bmp", scroll);
  cairo_surface_destroy(scroll);
  for (const FlagPicture& flag : kFlags) {
    cairo_surface_t* big = FlagSurface(flag.country, kFlagSize, false);
    out.ResourceBmp(std::string("flag_") + flag.file + ".bmp", big);
    cairo_surface_destroy(big);
    cairo_surface_t* small = FlagSurface(flag.country, kLanguageListPictureSize, true);
    out.ResourcePng(std::string("list_") + flag.file + ".png", small);
    cairo_surface_destroy(small);
  }
  cairo_surface_t* popup = PopupBackground();
  out.ResourcePng("language_popup.png", popup);
  cairo_surface_destroy(popup);
}

void PaintIconsAndCursors(Output& out) {
  WriteIcon(out, "program.ico", ProgramIcon, {16, 32, 48});
  WriteIcon(out, "tray_configuration.ico", GearIcon, {16, 20, 24, 32});
  WriteIcon(out, "tray_exit.ico", PowerIcon, {16, 20, 24, 32});
}
