#include "framework/controls.h"

#include "framework/menu_access.h"

bool CToolTipCtrl::Create(CWnd* owner, DWORD style) {
  if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | style,
                RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT},
                owner ? owner->m_hWnd : nullptr, 0)) {
    return false;
  }
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

bool CToolTipCtrl::AddTool(CWnd* window, const wchar_t* text, const RECT& rect, UINT_PTR toolId) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = window->m_hWnd;
  info.uId = toolId;
  info.rect = rect;
  info.lpszText = const_cast<wchar_t*>(text ? text : LPSTR_TEXTCALLBACKW);
  return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != FALSE;
}

void CToolTipCtrl::UpdateTipText(const wchar_t* text, CWnd* window, UINT_PTR toolId) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = window->m_hWnd;
  info.uId = toolId;
  info.lpszText = const_cast<wchar_t*>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::RelayEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return;
  MSG msg{window, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
  const DWORD pos = ::GetMessagePos();
  msg.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

CMenu::~CMenu() { DestroyMenu(); }

bool CMenu::CreatePopupMenu() {
  DestroyMenu();
  m_hMenu = ::CreatePopupMenu();
  return m_hMenu != nullptr;
}

bool CMenu::AppendMenu(UINT flags, UINT_PTR id, const void* itemData) {
  return ::AppendMenuW(m_hMenu, flags, id, static_cast<const wchar_t*>(itemData)) != FALSE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
  CMenuItemDrawing* previous = owner->SetMenuItemDrawing(this);
  const CTrackedMenuScope readable(m_hMenu, [this](UINT id) { return ItemText(id); });
  const BOOL result = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner->m_hWnd, nullptr);
  owner->SetMenuItemDrawing(previous);
  return result;
}

void CMenu::DestroyMenu() {
  if (m_hMenu != nullptr) ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
}

std::wstring CMenu::ItemText(UINT id) const {
  wchar_t text[256] = {};
  ::GetMenuStringW(m_hMenu, id, text, 256, MF_BYCOMMAND);
  return text;
}

bool CMenu::HasItem(UINT itemId) const {
  return m_hMenu != nullptr && ::GetMenuState(m_hMenu, itemId, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

bool CMenu::DrawMenuItem(DRAWITEMSTRUCT* item) {
  if (!HasItem(item->itemID) || reinterpret_cast<HMENU>(item->hwndItem) != m_hMenu) return false;
  DrawItem(item);
  return true;
}

bool CMenu::MeasureMenuItem(MEASUREITEMSTRUCT* item) {
  if (!HasItem(item->itemID)) return false;
  MeasureItem(item);
  return true;
}
