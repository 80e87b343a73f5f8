#include "controls/button_looks.h"

BitmapButtonLook ChooseBitmapButtonLook(BitmapButtonVariant variant, const BitmapButtonState& state) {
  const bool config = variant == BitmapButtonVariant::Config;
  if (state.selectable) {
    if (state.selected) return {ButtonPicture::Pressed, CaptionColour::Pressed, config};
    if (state.disabled) return {ButtonPicture::Disabled, CaptionColour::Normal, false};
    return {ButtonPicture::Normal, CaptionColour::Normal, config};
  }
  // The capture tool's form lets only the pressed state force the pressed look.
  if ((state.selected && config) || state.pressed) return {ButtonPicture::Pressed, CaptionColour::Pressed, config};
  if (state.hover) return {ButtonPicture::Hover, CaptionColour::Hover, config};
  if (state.disabled) return {ButtonPicture::Disabled, CaptionColour::Normal, false};
  return {ButtonPicture::Normal, CaptionColour::Normal, false};
}

Rect CaptionRect(const Rect& client, int captionHeight, const CaptionPlacement& placement, bool shifted) {
  const int shift = shifted ? placement.pressShift : 0;
  const int side = placement.sideMargin;
  if (placement.ownRect) {
    const Rect& own = placement.rect;
    return {own.left + side + shift, own.top + shift, own.right - side + shift, own.bottom + shift};
  }
  const int top = (client.bottom - client.top) / 2 - captionHeight / 2;
  return {client.left + placement.leftMargin + shift + placement.offsetX, top + shift + placement.offsetY,
          client.right - side + shift, client.bottom + shift};
}

RegionButtonLook ChooseRegionButtonLook(bool selected, bool disabled, bool pressed, bool hover) {
  if (selected) return {ButtonPicture::Pressed, HintNotice::Show};
  if (disabled) return {ButtonPicture::Disabled, HintNotice::None};
  if (pressed) return {ButtonPicture::Pressed, HintNotice::None};
  if (hover) return {ButtonPicture::Hover, HintNotice::Show};
  return {ButtonPicture::Normal, HintNotice::Clear};
}

bool InsideRegionButtonMargin(int width, int height, int x, int y) {
  return x >= 2 && y >= 2 && x < width - 2 && y < height - 2;
}
