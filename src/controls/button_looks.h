#pragma once

#include "layout/geometry.h"

// Which of a skinned button's pictures is shown, which caption colour is used and
// whether the parent is asked to show the button's hint (message 0x708).
enum class ButtonPicture { Normal, Hover, Pressed, Disabled };
enum class CaptionColour { Normal, Hover, Pressed };

// The configuration program's button and the capture tool's earlier form of it.
enum class BitmapButtonVariant { Config, Capture };

struct BitmapButtonState {
  bool selectable = false;
  bool selected = false;  // the owner's check mark
  bool pressed = false;   // ODS_SELECTED
  bool disabled = false;  // ODS_DISABLED
  bool hover = false;
};

struct BitmapButtonLook {
  ButtonPicture picture;
  CaptionColour colour;
  bool notify;
  bool operator==(const BitmapButtonLook&) const = default;
};

BitmapButtonLook ChooseBitmapButtonLook(BitmapButtonVariant variant, const BitmapButtonState& state);

// The caption rectangle inside the client rectangle; `shifted` is true when the chosen
// caption colour equals the pressed colour (the caption then moves one pixel right and down).
struct CaptionPlacement {
  bool ownRect = false;
  Rect rect;  // the owner's caption rectangle when ownRect
  int offsetX = 0;
  int offsetY = 0;
  // Margins and the pressed shift in pixels: 100 % values unless the button scales them.
  int leftMargin = 8;   // from the client's left edge
  int sideMargin = 5;   // inside an own rectangle, and from the client's right edge
  int pressShift = 1;
};
Rect CaptionRect(const Rect& client, int captionHeight, const CaptionPlacement& placement, bool shifted);

// Region button: picture and hint notification (0x708 lParam 0 = show, 1 = clear, or none).
enum class HintNotice { None, Show, Clear };
struct RegionButtonLook {
  ButtonPicture picture;
  HintNotice notice;
  bool operator==(const RegionButtonLook&) const = default;
};
RegionButtonLook ChooseRegionButtonLook(bool selected, bool disabled, bool pressed, bool hover);

// A point (button pixels) hits a region button when it lies inside the bounding box shrunk
// by 2 pixels on every side; the outline test is the caller's.
bool InsideRegionButtonMargin(int width, int height, int x, int y);
