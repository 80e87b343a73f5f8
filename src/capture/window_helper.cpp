#include "capture/window_helper.h"

#include <vector>

namespace {

std::unique_ptr<stWINDOW_INFO> Record(HWND window);

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::unique_ptr<stWINDOW_INFO> Record(HWND window) {
  auto record = std::make_unique<stWINDOW_INFO>();
  record->window = reinterpret_cast<std::uintptr_t>(window);
  RECT rect{};
  ::GetWindowRect(window, &rect);
  record->rect = {rect.left, rect.top, rect.right, rect.bottom};
  std::vector<HWND> descendants;
  ::EnumChildWindows(window, &CollectWindow, reinterpret_cast<LPARAM>(&descendants));
  for (HWND child : descendants) {
    if (::IsWindowVisible(child) && ::GetParent(child) == window) record->children.push_back(Record(child));
  }
  SortChildWindows(record->children);
  return record;
}

}  // namespace

void CWindowHelper::Build() {
  topLevel_.clear();
  std::vector<HWND> windows;
  ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows) {
    if (::IsWindowVisible(window)) topLevel_.push_back(Record(window));
  }
}

RECT CWindowHelper::HitTest(POINT point) const {
  const Rect hit = HitTestWindows(topLevel_, point.x, point.y);
  return RECT{hit.left, hit.top, hit.right, hit.bottom};
}
