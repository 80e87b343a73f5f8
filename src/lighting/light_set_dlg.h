#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/bitmap_button.h"
#include "controls/region_button.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "lighting/png_hslider.h"

inline constexpr UINT IDD_LIGHT_PAGE = 133;

// The lighting page: a hidden child of the keyboard page, shown by the light tab. It edits
// the lighting fields of the current profile's settings record in place; the apply worker
// sends them.
class CLightSetDlg : public CDialog {
 public:
  static constexpr UINT kFirstSwatchId = 2000;
  static constexpr UINT kFirstModeId = 2100;
  static constexpr int kSwatchCount = 26;
  static constexpr int kModeCount = 5;

  CLightSetDlg() : CDialog(IDD_LIGHT_PAGE) {}
  // Creates the page hidden inside the keyboard page at its place, in its picture's size.
  bool CreatePage(CWnd* keyboardPage);
  // Shows the colour and effect of the current profile's settings record, correcting values
  // out of range there (the correction is made before the page has a window, too).
  void Sync();
  // Texts of the current language.
  void ApplyLanguage();

  COLORREF PreviewColour() const { return preview_.m_colour; }
  CGDIBitmapBtn& Swatch(int index) { return swatches_[static_cast<size_t>(index)]; }
  CGDIBitmapBtn& ModeButton(int mode) { return modes_[static_cast<size_t>(mode)]; }
  CPngHSlider& Slider(int component) { return sliders_[static_cast<size_t>(component)]; }
  CColorBtn& Preview() { return preview_; }
  // The folder that holds the page's pictures, with a trailing backslash; the program
  // folder unless set before the page is created.
  void SetPictureFolder(std::wstring folder) { pictureFolder_ = std::move(folder); }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsOwnMessage(UINT message) const override { return message == kMessageSliderReleased; }

 private:
  void OnSwatch(int index);
  void OnMode(int mode);
  void OnSliderReleased(int value, int controlId);
  void OnComponentTextChanged(int component);
  // A typed component takes effect as a slider drop would: field, slider and preview.
  void TakeComponent(int component, uint32_t value);
  void OnMouseMove(POINT point);
  void OnLeftButtonDown(POINT point);
  void CheckMode(int mode);
  // Moves the three sliders and writes the three edits from the settings record.
  void ShowComponents();
  void SetComponentText(int component, int value);
  void RepaintPage();
  void Paint();

  std::wstring pictureFolder_;
  CBitmap normal_;
  CBitmap down_;
  CBitmap over_;
  CBrush editBrush_;
  std::array<CGDIBitmapBtn, kSwatchCount> swatches_;
  std::array<CGDIBitmapBtn, kModeCount> modes_;
  std::array<CPngHSlider, 3> sliders_;
  CColorBtn preview_;
  RECT pickerBand_{};
  bool overPicker_ = false;
  POINT pickerPoint_{};
  // Set while the page writes the edits itself, so their change notices are not taken as typing.
  bool writingEdits_ = false;
  // Per edit: its text as last seen, and the component's value from before the typing that
  // produced it (a rejected entry goes back to that value).
  std::array<std::wstring, 3> editTexts_;
  std::array<uint32_t, 3> typingBase_{};
};
