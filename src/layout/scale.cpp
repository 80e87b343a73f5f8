#include "layout/scale.h"

#include <cstring>

int SkinSetPercent(const Scale& scale) {
  // Compare in DPI: 125 % is 120 DPI exactly, and a window at 121 DPI needs more than that.
  for (int percent : kSkinSetPercents) {
    if (Scale::FromPercent(percent).Dpi() >= scale.Dpi()) return percent;
  }
  return kSkinSetPercents.back();
}

std::string SkinPathForPercent(const char* programPath, int percent) {
  static constexpr char kSkins[] = "skins\\";
  std::string path = programPath;
  if (percent == 100 || path.compare(0, std::strlen(kSkins), kSkins) != 0) return path;
  return path.insert(std::strlen(kSkins), std::to_string(percent) + "\\");
}
