#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/popup_layout.h"
#include "framework/accessible.h"
#include "framework/gdi.h"
#include "framework/wnd.h"

#include <objidl.h>
#include <gdiplus.h>

inline constexpr UINT kMessagePopupNotify = 0x401;  // wParam 0; lParam the clicked value, 0 when closed

// A borderless topmost layered popup that composes its whole picture off-screen. The
// owner creates it on the heap; it deletes itself when its window is destroyed. Esc closes
// it as a click elsewhere does.
class CWndPopup : public CWnd, public CAccessibleSource {
 public:
  CWndPopup();
  ~CWndPopup() override;

  // rect: screen pixels at the owner's scale, which the popup takes for its own layout.
  bool CreatePopup(CWnd* owner, const RECT& rect);
  // The background picture (owned by the popup from then on); set before CreatePopup.
  void SetBackground(std::unique_ptr<Gdiplus::Image> picture);
  void RenderPopup();

  // The last composed picture (0xAARRGGBB, top-down), kept for inspection.
  const CDibSection& Composed() const { return composed_; }
  bool UsesColourKey() const { return !background_; }

 protected:
  virtual void DrawItemTexts(HDC dc, const RECT& client) {
    (void)dc;
    (void)client;
  }
  virtual void DrawItemPictures(HDC dc, const RECT& client) {
    (void)dc;
    (void)client;
  }
  virtual void FillItems() {}
  virtual bool UpdateHover(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  virtual bool OnItemPress(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  virtual bool OnItemRelease(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  // A key while the popup is active; true when it was taken.
  virtual bool OnKey(WPARAM key) {
    (void)key;
    return false;
  }
  bool DescribeAccessible(long child, AccessibleInfo& info) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }
  const wchar_t* OwnClassName() const override { return L"TavixPopup"; }
  POINT CursorInClient() const;
  void DrawNineSlice(Gdiplus::Graphics& graphics, const RECT& destination);

  bool trackingMouse_ = false;
  bool buttonHeld_ = false;
  bool captured_ = false;
  std::unique_ptr<Gdiplus::Image> background_;
  int backgroundWidth_ = 0;
  int backgroundHeight_ = 0;
  CFont font_;
  CDpiScale scale_;
  POINT position_{};
  UINT notifyMessage_ = kMessagePopupNotify;
  HWND owner_ = nullptr;
  CDibSection composed_;
};

// The vertical list of items with a picture, a text and a value. The arrow keys move the
// highlight, Enter or Space chooses it; readers get a menu of items named by their texts.
class CMenuEx : public CWndPopup {
 public:
  struct Item {
    int separator = 0;
    int value = 0;
    std::unique_ptr<Gdiplus::Image> picture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::wstring text;
    RECT rect{};
  };

  // Loads the picture from the program's "PNG" resource; returns the number of items.
  int AddItem(const wchar_t* text, UINT pngResourceId, int value);
  // The same with a picture the caller already has (null for none).
  int AddItem(const wchar_t* text, std::unique_ptr<Gdiplus::Image> picture, int value);
  int AddSeparator();

  int HoverIndex() const { return hover_; }
  const std::vector<Item>& Items() const { return items_; }

 protected:
  void DrawItemTexts(HDC dc, const RECT& client) override;
  void DrawItemPictures(HDC dc, const RECT& client) override;
  bool UpdateHover(int x, int y) override;
  bool OnItemRelease(int x, int y) override;
  bool OnKey(WPARAM key) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;
  long AccessibleChildCount() override;
  long AccessibleFocusedChild() override;
  bool DoAccessibleDefaultAction(long child) override;

 private:
  // Readers count the items that are not separators, from 1; -1 when there is no such one.
  int ItemOfChild(long child) const;
  long ChildOfItem(int index) const;
  void Choose(int index);
  void Layout();
  std::vector<bool> Separators() const;
  std::vector<Item> items_;
  PopupListLayout layout_;
  int hover_ = -1;
};

// Loads a PNG resource of the program into a GDI+ image; null when it cannot be loaded.
std::unique_ptr<Gdiplus::Image> LoadPngResource(UINT id);
// The picture of the set drawn for the scale (see ScaledResourceId), the 100 % one when
// none is bound; drawnPercent tells which one it is.
std::unique_ptr<Gdiplus::Image> LoadPngResource(UINT id, const Scale& scale, int* drawnPercent = nullptr);
