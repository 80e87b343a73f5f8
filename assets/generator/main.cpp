// Draws every picture the two programs load, from the layout tables.
//   tavix_skin_generator SKINS_FOLDER RESOURCE_FOLDER CONTACT_SHEET.png
#include <cstdio>

#include "drawing.h"
#include "output.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SKINS_FOLDER RESOURCE_FOLDER CONTACT_SHEET.png\n", argv[0]);
    return 2;
  }
  Output out(argv[1], argv[2]);
  for (int percent : kSkinSetPercents) {
    SetDrawScale(Scale::FromPercent(percent));
    PaintMainWindow(out);
    PaintKeyboardPage(out);
    PaintLightingPage(out);
    PaintMacroPage(out);
    PaintKeySetting(out);
    PaintEditors(out);
    PaintDialogs(out);
    PaintSmallSkins(out);
    PaintLanguagePictures(out);
    PaintIconsAndCursors(out);
    PaintConfirmationBar(out);
  }
  SetDrawScale(Scale());
  WriteCaptureSound(out);
  if (!WriteContactSheet(out, argv[3])) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return out.failed() ? 1 : 0;
}
