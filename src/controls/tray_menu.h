#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/controls.h"
#include "framework/dpi_scale.h"

// What the caller keeps for each owner-drawn item while the menu is tracked.
struct TrayMenuItem {
  int normalIcon = 0;       // icon resource ids
  int highlightedIcon = 0;
  std::wstring caption;
};

// The notification-area icon's context menu, drawn by itself.
class CTavixMenu : public CMenu {
 public:
  COLORREF m_iconColumnColour = RGB(219, 216, 209);
  COLORREF m_highlightColour = RGB(177, 185, 207);
  // The scale of the window the menu is tracked for: sizes, icons and the font follow it.
  CDpiScale m_scale;

  // Appends an owner-drawn item whose data record the caller keeps alive while tracking.
  bool AppendItem(UINT id, const TrayMenuItem* item) {
    if (!AppendMenu(MF_OWNERDRAW, id, item)) return false;
    items_.emplace_back(id, item);
    return true;
  }

  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  std::wstring ItemText(UINT id) const override;

 private:
  // The drawing request's own item data is a number anybody can send; the record is looked
  // up by the item's id among those appended here.
  const TrayMenuItem* ItemOf(UINT id) const;
  std::vector<std::pair<UINT, const TrayMenuItem*>> items_;
};
