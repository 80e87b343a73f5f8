#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "layout/key_navigation.h"

// A key of the keyboard picture (a picture button, or a G key's outline): the arrow keys it
// receives go to the page, which moves the focus to the neighbouring key; taking the focus
// is told to the page too, so that Tab comes back to the key the user left. Screen readers
// get the key's current function as its value (and description), as the status line gives it.
template <class Button>
class CPictureKey : public Button {
 public:
  std::function<void(Arrow)> onArrow;
  std::function<void()> onFocus;

  void SetFunctionText(const std::wstring& text) {
    function_ = text;
    this->SetAccessibleDescription(text);
  }

 protected:
  bool DescribeAccessible(long child, AccessibleInfo& info) override {
    if (!Button::DescribeAccessible(child, info)) return false;
    if (child == CHILDID_SELF) info.value = function_;
    return true;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_GETDLGCODE:
        return Button::WindowProc(message, wParam, lParam) | DLGC_WANTARROWS;
      case WM_KEYDOWN:
        if (onArrow) {
          switch (wParam) {
            case VK_LEFT: onArrow(Arrow::Left); return 0;
            case VK_RIGHT: onArrow(Arrow::Right); return 0;
            case VK_UP: onArrow(Arrow::Up); return 0;
            case VK_DOWN: onArrow(Arrow::Down); return 0;
            default: break;
          }
        }
        break;
      case WM_SETFOCUS:
        if (onFocus) onFocus();
        break;
      default:
        break;
    }
    return Button::WindowProc(message, wParam, lParam);
  }

 private:
  std::wstring function_;
};
