#pragma once

#include <cstdint>

#include "i18n/string_ids.h"
#include "layout/geometry.h"

// A font as the windows ask GDI for it; the height is a 100 % value in CreateFontW's sense
// (positive: the cell height, negative: the characters' height).
struct FontRequest {
  int height;
  int weight;
  const wchar_t* face;
  std::uint8_t quality = 0;            // DEFAULT_QUALITY
  std::uint8_t pitchAndFamily = 0x20;  // FF_SWISS
};

// Captions of the configuration program's picture buttons, the key setting dialog's and its
// editors' texts and the macro page's labels.
inline constexpr FontRequest kCaptionFont{14, 300, L"MS Shell Dlg"};
// One step smaller, for the few places whose longest translation does not fit the first.
inline constexpr FontRequest kSmallCaptionFont{12, 300, L"MS Shell Dlg"};
// The capture tool's buttons.
inline constexpr FontRequest kCaptureCaptionFont{14, 300, L"Arial"};
// The main window's page tabs: the selected one bold, the others semibold.
inline constexpr FontRequest kMainTabFont{-15, 600, L"MS Shell Dlg", 5};
inline constexpr FontRequest kMainTabSelectedFont{-15, 700, L"MS Shell Dlg", 5};
// The rows of the owner-drawn lists.
inline constexpr FontRequest kListRowFont{14, 400, L"MS Shell Dlg"};
// The notification icon's menu.
inline constexpr FontRequest kTrayMenuFont{14, 500, L"MS Shell Dlg"};

// DrawTextW flags of the texts windows draw themselves: one line, not clipped, an ellipsis
// where a text is too long; centred both ways, or left and vertically centred.
inline constexpr unsigned kCentredTextFlags = 0x8135;
inline constexpr unsigned kLeftTextFlags = 0x8134;
inline constexpr unsigned kListRowFlags = kLeftTextFlags;
// Word-wrapped at spaces, the block of lines centred vertically in its rectangle.
inline constexpr unsigned kWrappedTextFlags = 0x0114;

// A text of the language files that a window draws into a layout rectangle.
struct TextPlace {
  StringId text;
  Rect rect;
  const FontRequest* font;
  unsigned flags;
};

// A picture button with a caption from the language files; the button draws it with its
// own margins (see CaptionRect).
struct CaptionedButton {
  Rect rect;
  StringId caption;
  const FontRequest* font = &kCaptionFont;
};
