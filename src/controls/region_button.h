#pragma once

#include <string>

#include "controls/bitmap_button.h"

// A button of any outline that draws itself straight from the page's shared pictures. A tab
// stop with a focus ring along its outline; readers get its hint as the name unless the
// owner gives one (the page tabs: SetAccessibleName, SetAccessibleKind).
class CIrrButton : public CButton, public CSkinnedButtonAccess {
 public:
  CIrrButton() = default;
  ~CIrrButton() override;

  // region: the outline in the parent's client pixels (copied; the caller keeps its own).
  bool CreateFromRegion(HRGN region, CWnd* parent);
  // A new outline for a button that exists (the parent's scale changed): it moves there;
  // its pictures are to be set again.
  void Reshape(HRGN region);
  void SetSkins(HBITMAP normal, HBITMAP hover, HBITMAP pressed);
  // As SetSkins, but the button cuts its box out of the pictures and keeps the parts, so
  // that the page may free its full-size pictures.
  void CutSkins(HBITMAP normal, HBITMAP hover, HBITMAP pressed);
  void SetHintText(const wchar_t* text);
  // Point in button pixels: inside the box shrunk by 2 pixels and inside the outline.
  bool HitTest(POINT point) const;

  int m_selected = 0;
  int m_hover = 0;
  int m_captured = 0;
  const RECT& BoundingBox() const { return box_; }
  POINT Centre() const { return centre_; }
  const std::wstring& HintText() const { return hintText_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;
  // Draws the focus ring along the outline when the item wants one (derived drawings too).
  void DrawFocusRingOf(const DRAWITEMSTRUCT& item) const;

 private:
  void UpdateHover(POINT point);
  void TakeOutline(HRGN region);
  void ApplyWindowRegion();

  CToolTipCtrl tooltip_;
  HBITMAP normal_ = nullptr;
  HBITMAP pressed_ = nullptr;
  HBITMAP hover_ = nullptr;
  HBITMAP disabled_ = nullptr;
  // The parts cut by CutSkins, and where the box starts in the pictures drawn from.
  CBitmap parts_[3];
  POINT pictureOrigin_{};
  POINT centre_{};
  CRgn outline_;
  RECT box_{};
  std::wstring hintText_;
};

// A button showing one solid colour (the owner writes m_colour and redraws it). Readers get
// the colour's values unless the owner names it; a swatch among others is a radio button
// (SetAccessibleKind), m_selected its chosen state.
class CColorBtn : public CButton, public CSkinnedButtonAccess {
 public:
  ~CColorBtn() override;
  bool Create(const RECT& rect, CWnd* parent, UINT id);
  COLORREF m_colour = RGB(255, 255, 255);
  int m_hover = 0;
  int m_selected = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;

 private:
  CToolTipCtrl tooltip_;
};
