#pragma once

#include <string>

#include "controls/button_access.h"
#include "controls/button_looks.h"
#include "framework/controls.h"
#include "framework/gdi.h"

// To the parent: show (lParam 0) or clear (1) the hint of the button whose window wParam is
// (a handle, not the object: any program can post this, so the receiver must check it).
inline constexpr UINT kMessageHint = 0x708;
inline constexpr UINT kMessageChildHint = 0x70A;  // a child page passes its buttons' 0x708 on to the keyboard page

// The three-state picture button: shows the part of the owner's normal, hover or pressed
// picture under its rectangle, with an optional caption, and tracks the hover look itself.
// It takes the keyboard focus (a tab stop; Enter and Space press it, a ring shows the focus)
// and tells screen readers its caption, or its hint when it has none (icon-only buttons:
// SetAccessibleNameId).
class CGDIBitmapBtn : public CButton, public CSkinnedButtonAccess {
 public:
  explicit CGDIBitmapBtn(BitmapButtonVariant variant = BitmapButtonVariant::Config);
  ~CGDIBitmapBtn() override;

  // A visible owner-drawn child push button (style 0x5000000B) with empty text.
  bool Create(const RECT& rect, CWnd* parent, UINT id);

  // Copies the pixels under (left, top, right, bottom) of each source that has a bitmap.
  // The capture tool's form keeps no disabled picture.
  void SetBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled, int left, int top, int right,
                  int bottom);
  void SetCaption(const wchar_t* text, int offsetX, int offsetY);
  void SetCheck(int state);
  void SetToolTipText(const wchar_t* text, bool activate);

  // Set by the owners directly.
  int m_selected = 0;
  int m_selectable = 0;
  int m_ownCaptionRect = 0;
  RECT m_captionRect{};
  UINT m_captionAlign = DT_CENTER;
  // Non-zero: a long caption is broken into lines that fill the button's height.
  int m_captionWraps = 0;
  // The caption's font; nullptr: the variant's usual one.
  const FontRequest* m_captionFont = nullptr;
  int m_hover = 0;
  COLORREF m_hoverColour;
  COLORREF m_normalColour;
  COLORREF m_pressedColour;

  const std::wstring& Caption() const { return caption_; }
  // The hint the parent shows for this button (its tooltip text).
  const std::wstring& ToolTipText() const { return tooltipText_; }
  HBITMAP Picture(ButtonPicture which) const { return pictures_[static_cast<int>(which)]; }
  CToolTipCtrl& ToolTip() { return tooltip_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;

 private:
  void EnsureToolTip();
  void OnMouseMove(WPARAM flags, LPARAM point);

  BitmapButtonVariant variant_;
  CToolTipCtrl tooltip_;
  std::wstring tooltipText_;
  CBitmap pictures_[4];
  std::wstring caption_;
  int offsetX_ = 0;
  int offsetY_ = 0;
};

// Cuts parts out of pictures with one pair of drawing contexts for all of them (a pair per
// part is what costs when a page cuts hundreds of button pictures).
class CBitmapCutter {
 public:
  explicit CBitmapCutter(HDC compatibleWith);
  CBitmapCutter(const CBitmapCutter&) = delete;
  CBitmapCutter& operator=(const CBitmapCutter&) = delete;
  ~CBitmapCutter();
  // Copies (left, top) .. (right, bottom) of a source bitmap into a new bitmap compatible
  // with the context given at construction; null when the source is missing.
  HBITMAP Cut(HBITMAP source, int left, int top, int right, int bottom);

 private:
  HDC compatibleWith_;
  CMemoryDC source_;
  CMemoryDC target_;
  HGDIOBJ sourceDefault_ = nullptr;
  HGDIOBJ targetDefault_ = nullptr;
};

// Forwards a mouse move to the parent as WM_MOUSEMOVE in the parent's client coordinates.
void ForwardMouseMoveToParent(HWND window, WPARAM flags, LPARAM point);

// Hover tracking of the skinned buttons on a mouse move: the button takes the mouse capture
// when the pointer enters (if mayCapture), and drops the hover look and the capture when the
// pointer has left it (the capture stays while the left button is held).
void TrackHoverWithCapture(HWND button, int& hover, bool leftDown, bool mayCapture);
