#pragma once

#include "capture/capture_geometry.h"
#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/gdi.h"

// The magnifier's picture: the frozen screen around the cursor, three times as large at
// 100 % (more at larger scales), with inverted bands through the magnified cursor pixel.
class CCtrZoom : public CStatic {
 public:
  int Factor() const { return factor_; }
  void SetFactor(int factor) { factor_ = factor > 0 ? factor : 1; }

  void SetSource(HDC frozen, int screenWidth, int screenHeight);
  void SetCursor(POINT point, bool showPosition);
  // The size of the cursor position's label characters (see MakeSizeLabelFont).
  void SetLabelFont(SIZE size);
  // Draws into any context of the drawing size (the control's paint uses it too).
  void DrawMagnified(HDC dc);
  SIZE DrawingSize() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HDC frozen_ = nullptr;  // the overlay's, not owned
  int factor_ = OverlayMetrics{}.zoomFactor;
  CFont label_;  // null: the context's own (system) font
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  POINT cursor_{};
  bool showPosition_ = false;
};

// The magnifier window: follows the mouse from one corner of the screen to the other. Its
// size, zoom and label follow the scale of the screen it is on.
class CWinCaptureHelper : public CDialog {
 public:
  explicit CWinCaptureHelper(CWnd* overlay);
  void SetSource(HDC frozen, int screenWidth, int screenHeight);
  // Moves to the other corner when the cursor comes near; returns whether it moved.
  bool Update(POINT point, bool showPosition);
  CCtrZoom& Zoom() { return zoom_; }

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  OverlayMetrics metrics_;
  CCtrZoom zoom_;
};
