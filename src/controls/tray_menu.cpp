#include "controls/tray_menu.h"

#include "framework/gdi.h"
#include "layout/main_window_layout.h"

namespace {

// Layout of one item at 100 % (its size and caption are in the layout tables): the icon
// column, the icon's corner (normal and highlighted).
constexpr int kIconColumnWidth = 25;
constexpr Point kIconAt{3, 3};
constexpr Point kHighlightedIconAt{2, 2};
constexpr int kIconSize = 16;

void DrawIcon(HDC dc, int resourceId, int x, int y, int size) {
  // The icon file holds every size the scales need; the system picks the one drawn for it.
  HICON icon = static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, LR_SHARED));
  if (icon != nullptr) ::DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
}

}  // namespace

void CTavixMenu::MeasureItem(MEASUREITEMSTRUCT* item) {
  const Size size = m_scale(kTrayMenuItemSize);
  item->itemWidth = static_cast<UINT>(size.width);
  item->itemHeight = static_cast<UINT>(size.height);
}

const TrayMenuItem* CTavixMenu::ItemOf(UINT id) const {
  for (const auto& [itemId, data] : items_)
    if (itemId == id) return data;
  return nullptr;
}

std::wstring CTavixMenu::ItemText(UINT id) const {
  const TrayMenuItem* data = ItemOf(id);
  return data != nullptr ? data->caption : std::wstring();
}

void CTavixMenu::DrawItem(DRAWITEMSTRUCT* item) {
  const TrayMenuItem* data = ItemOf(item->itemID);
  if (data == nullptr || item->hDC == nullptr) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const bool highlighted = (item->itemState & ODS_SELECTED) != 0;
  const CDpiScale& scale = m_scale;
  const int iconSize = scale(kIconSize);
  ::SetBkMode(dc, TRANSPARENT);
  if (highlighted) {
    CSelectObject pen(dc, ::GetStockObject(BLACK_PEN));
    CSelectObject brush(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    CBrush fill(::CreateSolidBrush(m_highlightColour));
    ::FillRect(dc, &inner, fill);
    const Point at = scale(kHighlightedIconAt);
    DrawIcon(dc, data->highlightedIcon, r.left + at.x, r.top + at.y, iconSize);
  } else {
    RECT column{r.left, r.top, r.left + scale(kIconColumnWidth), r.bottom};
    CBrush columnBrush(::CreateSolidBrush(m_iconColumnColour));
    ::FillRect(dc, &column, columnBrush);
    RECT text{column.right, r.top, r.right, r.bottom};
    CBrush textBrush(::CreateSolidBrush(RGB(249, 248, 247)));
    ::FillRect(dc, &text, textBrush);
    const Point at = scale(kIconAt);
    DrawIcon(dc, data->normalIcon, r.left + at.x, r.top + at.y, iconSize);
  }
  CFont font(scale.MakeFont(kTrayMenuFont));
  CSelectObject selectFont(dc, font);
  const COLORREF previous = ::SetTextColor(dc, highlighted ? RGB(0, 60, 145) : RGB(0, 0, 0));
  RECT caption{r.left + scale(kTrayMenuCaptionRect.left), r.top, r.right, r.bottom};
  ::DrawTextW(dc, data->caption.c_str(), -1, &caption, kTrayMenuCaptionFlags);
  ::SetTextColor(dc, previous);
}
