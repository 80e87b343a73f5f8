#pragma once

#include "framework/controls.h"
#include "framework/dialog.h"

// The magnifier's picture: the frozen screen around the cursor, three times as large, with
// inverted bands through the magnified cursor pixel.
class CCtrZoom : public CStatic {
 public:
  static constexpr int kZoomSteps[] = {2, 3, 4, 5, 6, 7, 8, 10, 12, 14};
  int m_step = 1;
  int Factor() const { return kZoomSteps[m_step]; }

  void SetSource(HDC frozen, int screenWidth, int screenHeight);
  void SetCursor(POINT point, bool showPosition);
  // Draws into any context of the drawing size (the control's paint uses it too).
  void DrawMagnified(HDC dc);
  SIZE DrawingSize() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HDC frozen_ = nullptr;  // the overlay's, not owned
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  POINT cursor_{};
  bool showPosition_ = false;
};

// The magnifier window: follows the mouse from one corner of the screen to the other.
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
  CCtrZoom zoom_;
};
