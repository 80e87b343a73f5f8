#pragma once

#include "controls/scroll_geometry.h"
#include "framework/accessible.h"
#include "framework/controls.h"
#include "framework/gdi.h"
#include "layout/scale.h"

// A scroll bar drawn from a skin picture cut into 9 x 3 square cells. It keeps its own
// scroll state and turns clicks and drags into WM_VSCROLL / WM_HSCROLL for its parent.
// Readers get a scroll bar whose value is the position in per cent of its range.
class CSkinScrollBar : public CScrollBar, public CAccessibleSource {
 public:
  // style: SBS_VERT or SBS_HORZ plus window styles.
  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetBarSkin(HBITMAP skin);
  // The skin's cells are drawn at the owner's scale; the thumb's end caps follow it.
  void SetScale(const Scale& scale) { capLength_ = scale(kScrollThumbCap); }

  int Cell() const { return cell_; }
  ScrollState State() const { return state_; }
  bool Dragging() const { return dragging_; }
  bool Vertical() const { return (GetStyle() & SBS_VERT) != 0; }
  ScrollLayout Layout() const { return LayoutScrollBar(length_, cell_, state_); }
  // The rectangle of a part in client pixels.
  RECT PartRect(int part) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;
  // The auto-repeat timers; tests replace them to drive the repeat without waiting.
  virtual void StartRepeatTimer(UINT id, UINT milliseconds) { SetTimer(id, milliseconds); }
  virtual void StopRepeatTimer(UINT id) { KillTimer(id); }
  void OnRepeatTimer(UINT id);

 private:
  int Along(POINT point) const { return Vertical() ? point.y : point.x; }
  int HitTest(POINT point) const;
  void SendRequest(WORD code, int position);
  void Paint(HDC dc);
  void DrawArrow(HDC dc, int part, int row);
  void DrawThumb(HDC dc, int row);
  void DrawTrack(HDC dc, int from, int to);
  void DrawCell(HDC dc, const RECT& target, int column, int row, bool stretch);
  void Redraw(int thumbRow);
  void HoverStep(POINT point);
  int Column(int part) const;

  HBITMAP skin_ = nullptr;
  int cell_ = 16;
  int capLength_ = kScrollThumbCap;
  int rowHeight_ = 16;
  int length_ = 0;
  ScrollState state_;
  bool dragging_ = false;
  POINT dragStart_{};
  int dragStartPosition_ = 0;
  int pressedPart_ = kPartNone;
  bool autoRepeat_ = false;
  bool outside_ = false;
  int hoveredPart_ = kPartNone;
  bool leaveTracking_ = false;
  POINT lastPointer_{-1, -1};
};

// Puts a scrolling window into a frame that shows skinned bars in place of its own.
// The frame lives until the window is destroyed.
// skin: the picture drawn for the scale (its cells give the bars' thickness).
bool AttachSkinScrollBars(HWND window, HBITMAP skin, const Scale& scale = Scale());
// A scale change: the frame takes rect (in its parent's client pixels), the bars the skin
// drawn for the new scale (the caller keeps it alive as before); false when not wrapped.
bool RescaleSkinScrollBars(HWND window, HBITMAP skin, const Scale& scale, const RECT& rect);
// The frame's bars of a wrapped window (null when it is not wrapped), for inspection.
CSkinScrollBar* SkinScrollBarOf(HWND window, bool vertical);
