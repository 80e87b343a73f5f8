#pragma once

#include <array>
#include <cstdint>

#include "layout/geometry.h"

// Resources of the configuration program.
inline constexpr int kProgramIconResource = 128;
inline constexpr int kTrayConfigurationIconResource = 145;
inline constexpr int kTrayExitIconResource = 147;
inline constexpr int kMacroPageNormalBitmap = 155;
inline constexpr int kMacroPageHoverBitmap = 156;
inline constexpr int kMacroPagePressedBitmap = 157;
inline constexpr int kLanguagePopupBackgroundPng = 161;  // resource type "PNG"
inline constexpr int kScrollBarSkinBitmap = 185;

// Bitmap and PNG resources drawn at the other scales of the picture sets are bound under
// their 100 % id plus 100 times the scale in percent (155 at 150 % is 15155).
constexpr int ScaledResourceId(int id, int percent) { return percent == 100 ? id : percent * 100 + id; }

// A 9 x 3 grid of square cells; one pixel of slack at the right, as the width is cut by 9.
inline constexpr Size kScrollBarSkinSize{163, 54};
inline constexpr int kScrollBarCell = 18;

// Nine-slice background of the language popup (32-pixel corners).
inline constexpr Size kPopupBackgroundSize{96, 96};
inline constexpr Size kFlagSize{37, 22};
// Item pictures of the language popup, drawn unscaled in its 25 x 22 picture column.
inline constexpr Size kLanguageListPictureSize{21, 14};
inline constexpr Size kTrayIconSize{16, 16};

// The pictures of the language table; Chinese and Trad.Chinese share theirs.
struct LanguagePictures {
  const char* displayName;
  int listPicture;  // PNG resource
  int flagBitmap;   // bitmap resource
};
inline constexpr std::array<LanguagePictures, 12> kLanguagePictures = {{
    {"Chinese", 173, 162},
    {"English", 174, 164},
    {"French", 176, 165},
    {"Korean", 184, 168},
    {"German", 183, 166},
    {"Italian", 177, 167},
    {"Spanish", 180, 171},
    {"Dutch", 175, 163},
    {"Portuguese", 178, 169},
    {"Russian", 179, 170},
    {"Ukrainian", 182, 172},
    {"Trad.Chinese", 173, 162},
}};

// Resources of the capture tool.
inline constexpr int kClipcamIconResource = 128;
inline constexpr int kConfirmationBarNormalBitmap = 135;
inline constexpr int kConfirmationBarHighlightBitmap = 145;
inline constexpr int kPointingHandCursor = 133;
inline constexpr int kArrowCursor = 143;
inline constexpr int kCaptureSoundResource = 4002;  // resource type "WAVE"

struct SoundFormat {
  uint16_t channels;
  uint32_t samplesPerSecond;
  uint16_t bitsPerSample;
  uint32_t dataBytes;
};
inline constexpr SoundFormat kCaptureSoundFormat{2, 44100, 16, 104896};
