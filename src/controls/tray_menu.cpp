#include "controls/tray_menu.h"

#include "framework/gdi.h"
#include "layout/main_window_layout.h"

namespace {

void DrawIcon16(HDC dc, int resourceId, int x, int y) {
  HICON icon = static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 16, 16, LR_SHARED));
  if (icon != nullptr) ::DrawIconEx(dc, x, y, icon, 16, 16, 0, nullptr, DI_NORMAL);
}

}  // namespace

void CTavixMenu::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemWidth = kTrayMenuItemSize.width;
  item->itemHeight = kTrayMenuItemSize.height;
}

void CTavixMenu::DrawItem(DRAWITEMSTRUCT* item) {
  const auto* data = reinterpret_cast<const TrayMenuItem*>(item->itemData);
  if (data == nullptr) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const bool highlighted = (item->itemState & ODS_SELECTED) != 0;
  ::SetBkMode(dc, TRANSPARENT);
  if (highlighted) {
    CSelectObject pen(dc, ::GetStockObject(BLACK_PEN));
    CSelectObject brush(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    CBrush fill(::CreateSolidBrush(m_highlightColour));
    ::FillRect(dc, &inner, fill);
    DrawIcon16(dc, data->highlightedIcon, r.left + 2, r.top + 2);
  } else {
    RECT column{r.left, r.top, r.left + 25, r.bottom};
    CBrush columnBrush(::CreateSolidBrush(m_iconColumnColour));
    ::FillRect(dc, &column, columnBrush);
    RECT text{r.left + 25, r.top, r.right, r.bottom};
    CBrush textBrush(::CreateSolidBrush(RGB(249, 248, 247)));
    ::FillRect(dc, &text, textBrush);
    DrawIcon16(dc, data->normalIcon, r.left + 3, r.top + 3);
  }
  CFont font(CDpiScale().MakeFont(kTrayMenuFont));
  CSelectObject selectFont(dc, font);
  const COLORREF previous = ::SetTextColor(dc, highlighted ? RGB(0, 60, 145) : RGB(0, 0, 0));
  RECT caption{r.left + kTrayMenuCaptionRect.left, r.top, r.right, r.bottom};
  ::DrawTextW(dc, data->caption.c_str(), -1, &caption, kTrayMenuCaptionFlags);
  ::SetTextColor(dc, previous);
}
