#pragma once

#include <string>

#include "controls/bitmap_button.h"
#include "framework/dialog.h"
#include "framework/gdi.h"

// The program's own skinned message box: title "Info", one text, OK and close buttons.
class CMsgBox : public CDialog {
 public:
  explicit CMsgBox(CWnd* parent = nullptr);

  void SetMessageText(const wchar_t* text) { message_ = text != nullptr ? text : L""; }
  const std::wstring& MessageText() const { return message_; }
  // The folder holding Message_Normal.bmp, Message_Down.bmp and Message_Over.bmp, with a
  // trailing backslash; the program's "skins\messagebox\" unless set.
  void SetSkinFolder(std::wstring folder) { skinFolder_ = std::move(folder); }

  unsigned m_textColour = 0xFF535C6B;
  CGDIBitmapBtn& CloseButton() { return close_; }
  CGDIBitmapBtn& OkButton() { return ok_; }
  HBITMAP NormalPicture() const { return normal_; }

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnScaleChanged() override;

 private:
  // The pictures of the window's scale; width and height those of the background.
  void LoadSkins(int& width, int& height);
  void PlaceButtons();
  std::wstring message_;
  std::wstring skinFolder_;
  CBitmap normal_;
  CBitmap down_;
  CBitmap over_;
  CGDIBitmapBtn close_;
  CGDIBitmapBtn ok_;
};

// Shows a text in the message box and returns 1 when the user pressed OK, 2 when the box
// was closed. The second form's number is kept by the box and never used.
int ShowMessageBox(const wchar_t* text);
// The program's main window: boxes are modal to it (or to the dialog open above it).
void SetMessageBoxOwner(HWND mainWindow);
int ShowMessageBox(const wchar_t* text, int unused);
