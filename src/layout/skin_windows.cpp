#include "layout/skin_windows.h"

#include "layout/capture_layout.h"
#include "layout/dialog_layout.h"
#include "layout/key_setting_layout.h"
#include "layout/keyboard_page_layout.h"
#include "layout/lighting_page_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/main_window_layout.h"

namespace {

Rect At(Point origin, Size size) { return {origin.x, origin.y, origin.x + size.width, origin.y + size.height}; }

SkinWindowLayout Whole(std::string name, Size picture) { return {std::move(name), picture, picture.Bounds(), {}}; }

}  // namespace

std::vector<SkinWindowLayout> SkinWindowLayouts() {
  std::vector<SkinWindowLayout> windows;

  SkinWindowLayout main = Whole("main window", kMainWindowSize);
  main.controls = {kMainHideButton, kMainMinimiseButton};
  for (const Quad& tab : kMainTabs) main.controls.push_back(tab.BoundingBox());
  windows.push_back(main);

  SkinWindowLayout keyboard = Whole("keyboard page", kKeyboardPageSize);
  for (const KeyButtonLayout& key : kKeyButtons) keyboard.controls.push_back(key.rect);
  for (const GKeyLayout& key : kGKeyButtons) keyboard.controls.push_back(key.outline.BoundingBox());
  for (const Quad& profile : kProfileButtons) keyboard.controls.push_back(profile.BoundingBox());
  keyboard.controls.insert(keyboard.controls.end(), {kApplyButton.BoundingBox(), kProgramLinkButton,
                                                     kLinkedProgramButton, kLanguageButton, kLanguagePicture,
                                                     kStatusLine, kProfileTextWell});
  windows.push_back(keyboard);

  SkinWindowLayout lighting = Whole("lighting page", kLightingPageSize);
  for (const ColourSwatch& swatch : kColourSwatches) lighting.controls.push_back(swatch.rect);
  for (const LightingModeButton& mode : kLightingModeButtons) lighting.controls.push_back(mode.rect);
  for (const ColourSliderLayout& slider : kColourSliders) {
    lighting.controls.push_back(slider.track);
    lighting.controls.push_back(slider.edit);
  }
  lighting.controls.insert(lighting.controls.end(), {kColourPreview, kPickerBand});
  windows.push_back(lighting);

  SkinWindowLayout macro = Whole("macro page", kMacroPageSize);
  macro.controls.assign(kMacroPageButtons.begin(), kMacroPageButtons.end());
  macro.controls.insert(macro.controls.end(), {kMacroRepeatEdit, kMacroValueEdit, kMacroList, kMacroEventList,
                                               kMacroLoopLabel, kMacroKeyChoiceLabel, kMacroPauseChoiceLabel,
                                               kMacroStatusText});
  windows.push_back(macro);
  // Buttons take their hover and pressed looks from the smaller pictures as well.
  SkinWindowLayout macroLooks = Whole("macro page hover and pressed", kMacroPageHoverPressedSize);
  macroLooks.controls.assign(kMacroPageButtons.begin(), kMacroPageButtons.end());
  windows.push_back(macroLooks);

  SkinWindowLayout setting = Whole("key setting dialog", kKeySettingSize);
  setting.controls = {kKeySettingClose, kKeySettingOk, kKeySettingRestore, kKeySettingDisable,
                      kKeySettingTitleText, kKeySettingCurrentFunctionText, kKeySettingDisableLabel, kEditorArea};
  setting.controls.insert(setting.controls.end(), kKeySettingPageButtons.begin(), kKeySettingPageButtons.end());
  windows.push_back(setting);

  SkinWindowLayout base = Whole("basic editor", kEditorSize);
  base.controls = {kEditorFunctionList};
  windows.push_back(base);
  SkinWindowLayout macroEditor = Whole("macro editor", kEditorSize);
  macroEditor.controls = {kEditorFunctionList};
  windows.push_back(macroEditor);
  SkinWindowLayout combo = Whole("single-combination editor", kEditorSize);
  for (const ModifierButtonLayout& modifier : kComboModifierButtons) combo.controls.push_back(modifier.rect);
  combo.controls.insert(combo.controls.end(), {kComboKeyNameText, kComboKeyNameRepaint});
  windows.push_back(combo);
  SkinWindowLayout advanced = Whole("advanced editor", kEditorSize);
  for (const AdvancedRowLayout& row : kAdvancedRows) {
    advanced.controls.insert(advanced.controls.end(), {row.label, row.selector, row.pathField, row.openButton});
  }
  windows.push_back(advanced);

  SkinWindowLayout message = Whole("message box", kMessageBoxSize);
  message.controls = {kMessageBoxClose, kMessageBoxOk, kMessageBoxText, kMessageBoxTitle};
  windows.push_back(message);

  SkinWindowLayout progress = Whole("progress dialog", kProgressSize);
  progress.controls = {kProgressText, kProgressFillRange};
  windows.push_back(progress);

  SkinWindowLayout support{"support page", kSupportPageSize,
                           {0, 0, kSupportPageSize.width, kSupportPageSize.height - kSupportPageHeightCut},
                           {}};
  support.controls.assign(kSupportButtons.begin(), kSupportButtons.end());
  support.controls.insert(support.controls.end(), {kSupportNoticeText, kSupportVersionText});
  windows.push_back(support);

  SkinWindowLayout bar = Whole("confirmation bar", kConfirmationBarSize);
  bar.controls = {kConfirmationSaveButton, kConfirmationCancelButton};
  windows.push_back(bar);

  return windows;
}

std::vector<ChildPlacement> ChildPlacements() {
  return {
      {"keyboard page", "main window", At(kKeyboardPageOrigin, kKeyboardPageSize)},
      {"lighting page", "keyboard page", At(kLightingPageOrigin, kLightingPageSize)},
      {"macro page", "keyboard page", At(kMacroPageOrigin, kMacroPageSize)},
      // The page is wider than its picture; the keyboard page clips it, so only the picture counts.
      {"support page", "keyboard page", At(kSupportPageOrigin, kSupportPageSize)},
      {"editor", "key setting dialog", kEditorArea},
  };
}
