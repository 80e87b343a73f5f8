#pragma once

#include <array>

#include "controls/bitmap_button.h"
#include "dialogs/editor_page.h"

inline constexpr UINT IDD_KEY_EDITOR_SINGLE_COMBO = 142;

// The single-combination editor: four modifier switches and one key captured from the
// keyboard through the hook library (message 0x40A while the dialog has capture on).
class CDlgSingleCombo : public CEditorPage {
 public:
  CDlgSingleCombo(CWnd* parent, KeySettingResult& result);

  void Fill(KeySettingResult& result) override;
  // Capture is being switched on: modifiers held until now were released elsewhere.
  void ForgetHeldKeys() { capture_.ForgetHeldKeys(); }
  const SingleComboCapture& Capture() const { return capture_; }
  CGDIBitmapBtn& ModifierButton(ComboModifier modifier) { return modifiers_[modifier]; }

 protected:
  void CreateControls() override;
  void PaintOver(HDC dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSwitches();

  SingleComboCapture capture_;
  std::array<CGDIBitmapBtn, kComboModifierCount> modifiers_;
};
