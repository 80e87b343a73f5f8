#pragma once

#include <memory>

#include "framework/accessible.h"
#include "framework/gdi.h"
#include "framework/wnd.h"
#include "lighting/slider_geometry.h"

namespace Gdiplus {
class Image;
}

inline constexpr UINT kMessageSliderReleased = 0x705;  // wParam value, lParam control id

// A horizontal slider whose only window is its thumb: a child shaped like its PNG picture
// that the user drags along a track drawn in the parent's background. The owner learns the
// new value when the button is released, or at each step of the keys: the arrow keys move it
// by one, Page Up and Page Down by a sixteenth of the range, Home and End to its ends.
// Screen readers get a slider with its value (the owner names it).
class CPngHSlider : public CWnd, public CAccessibleSource {
 public:
  CPngHSlider();
  ~CPngHSlider() override;

  // The track is in the owner's client pixels (the owner is the parent on every page).
  // The second picture is loaded and kept, never shown.
  bool Create(const wchar_t* picturePath, const wchar_t* secondPicturePath, CWnd* parent, UINT id, CWnd* owner,
              int trackLeft, int trackTop, int trackRight, int trackBottom);
  void SetRange(int minimum, int maximum);
  // A value outside the range puts the thumb at the minimum.
  void SetPos(int value);
  int GetPos() const { return position_; }
  const SliderTrack& Track() const { return track_; }
  int ThumbWidth() const { return width_; }
  int ThumbHeight() const { return height_; }
  bool Dragging() const { return dragging_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;

 private:
  void CutShape();
  void MoveThumb(int left);
  int ThumbLeftInOwner() const;
  void Paint();
  // A key of the keyboard on the focused thumb: true when it moved (or would move) the slider.
  bool OnKey(WPARAM key);

  std::unique_ptr<Gdiplus::Image> picture_;
  std::unique_ptr<Gdiplus::Image> secondPicture_;
  int width_ = 0;
  int height_ = 0;
  UINT id_ = 0;
  HWND owner_ = nullptr;
  SliderTrack track_;
  int position_ = 0;
  bool dragging_ = false;
  int grabX_ = 0;
  int pressLeft_ = 0;
};
