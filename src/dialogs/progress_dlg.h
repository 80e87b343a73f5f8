#pragma once

#include <memory>
#include <string>

#include "dialogs/progress_geometry.h"
#include "framework/dialog.h"

namespace Gdiplus {
class Image;
}

inline constexpr UINT kMessageProgress = 0x42B;  // wParam: the new value

// The modal progress window shown while a profile is written into the keyboard. The
// worker only posts 0x42B and finally WM_CLOSE to it.
class CProgressDlg : public CDialog {
 public:
  explicit CProgressDlg(CWnd* parent = nullptr);
  ~CProgressDlg() override;

  void SetProgressText(const wchar_t* text);
  void SetProgressText(const wchar_t* text, int left, int top, int right, int bottom);
  // The folder holding progress_normal.png and progress_over.png, with a trailing
  // backslash; the program's "skins\" unless set.
  void SetSkinFolder(std::wstring folder) { skinFolder_ = std::move(folder); }

  int m_minimum = 0;
  int m_maximum = 10;
  RECT m_fillRange{};  // like the text rectangle, a 100 % value

  int Position() const { return position_; }
  const TextLayout& Layout() const { return layout_; }
  bool PicturesLoaded() const { return bar_ != nullptr && fill_ != nullptr; }
  // Draws the whole window into a context of its size (what WM_PAINT copies to the screen).
  void Render(HDC dc, int width, int height);

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<Gdiplus::Image> bar_;
  std::unique_ptr<Gdiplus::Image> fill_;
  int position_ = 0;
  std::wstring text_;
  TextLayout layout_{};
  std::wstring skinFolder_;
  int picturePercent_ = 100;  // the scale the pictures were drawn at
};
