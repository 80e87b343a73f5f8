#pragma once

#include <memory>

#include "capture/capture_geometry.h"
#include "capture/magnifier.h"
#include "capture/window_helper.h"
#include "framework/dialog.h"
#include "framework/gdi.h"

enum class CaptureKind { Desktop = 0, Window = 1, Region = 2 };

struct OutlineStyle {
  bool label;
  int widthFactor;
};

// The overlay: covers the screen with its frozen image and shows what is about to be
// captured; ends with OK when the bar's Save was pressed.
class CWinCapture : public CDialog {
 public:
  explicit CWinCapture(CaptureKind kind);
  ~CWinCapture() override;

  // After OK: the selected pixels (the caller owns the bitmap), or null.
  HBITMAP ExtractImage();

  const RECT& Selection() const { return selection_; }
  CWinCaptureHelper* Magnifier() { return magnifier_.get(); }

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void KeepOnTop();
  void Paint(HDC dc);
  void PaintCrossLines(HDC dc);
  void PaintOutline(HDC dc, const OutlineStyle& style);
  void OnMouseMove(POINT point);
  void OnLeftButtonDown(POINT point);
  bool OnKeyDown(WPARAM key);
  void Decide();
  void PutBackFrozenBitmap();
  void ReleaseFrozenImage();
  void LoadCursors();

  COLORREF windowColour_ = RGB(255, 0, 0);
  COLORREF regionColour_ = RGB(255, 0, 0);
  COLORREF crossColour_ = RGB(255, 0, 0);
  CaptureKind kind_;
  std::unique_ptr<CWinCaptureHelper> magnifier_;
  OutlineStyle windowStyle_{true, 3};
  OutlineStyle regionStyle_{true, 1};
  bool showMagnifier_ = true;
  // The screen, the selection and the frozen image are in the screen's pixels; what is
  // drawn around them follows its scale.
  OverlayMetrics metrics_;
  CFont labelFont_;  // null: the system font as it is
  HCURSOR pointingHand_ = nullptr;
  HCURSOR arrow_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  CMemoryDC* frozen_ = nullptr;
  CBitmap frozenBitmap_;
  HGDIOBJ frozenPrevious_ = nullptr;
  RECT selection_{};
  POINT anchor_{};
  POINT last_{};
  CWindowHelper windows_;
  bool dragging_ = false;
  bool decided_ = false;
};

// Runs the overlay for kind 0 desktop, 1 window or 2 region; the picture, or null when the
// overlay was cancelled or the selection is empty.
HBITMAP SelectCaptureImage(int kind);
