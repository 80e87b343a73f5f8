#pragma once

#include <string>

#include "framework/wnd.h"

#include <commctrl.h>

// Thin wrappers of the system controls; the skinned controls derive from them.
class CButton : public CWnd {
 public:
  bool Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, L"BUTTON", text, style, rect, parent ? parent->m_hWnd : nullptr, id);
  }
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int state) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

class CStatic : public CWnd {
 public:
  bool Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CreateEx(0, L"STATIC", text, style, rect, parent ? parent->m_hWnd : nullptr, id);
  }
};

class CEdit : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, L"EDIT", L"", style, rect, parent ? parent->m_hWnd : nullptr, id);
  }
  void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void LimitText(int count) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count)); }
};

class CListBox : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, L"LISTBOX", L"", style, rect, parent ? parent->m_hWnd : nullptr, id);
  }
  int AddString(const wchar_t* text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index))); }
  int InsertString(int index, const wchar_t* text) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  std::wstring GetText(int index) const {
    const LRESULT length = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
    return text;
  }
  int GetItemRect(int index, RECT& rect) const {
    return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
  }
  int SetItemHeight(int index, int height) {
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
  }
};

class CScrollBar : public CWnd {
 public:
  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, L"SCROLLBAR", L"", style, rect, parent ? parent->m_hWnd : nullptr, id);
  }
};

class CToolTipCtrl : public CWnd {
 public:
  bool Create(CWnd* owner, DWORD style = 0);
  bool AddTool(CWnd* window, const wchar_t* text, const RECT& rect, UINT_PTR toolId);
  void UpdateTipText(const wchar_t* text, CWnd* window, UINT_PTR toolId);
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Activate(bool active) { SendMessage(TTM_ACTIVATE, active ? TRUE : FALSE); }
  // Hands a message of the tool's window to the tooltip so that it can show itself.
  void RelayEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// A menu handle owned by the object. Owner-drawn menus answer the measure and draw
// requests of the menu being tracked; the owner window's framework reflects them here.
class CMenu : private CMenuItemDrawing {
 public:
  CMenu() = default;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  virtual ~CMenu();

  HMENU m_hMenu = nullptr;
  bool CreatePopupMenu();
  bool AppendMenu(UINT flags, UINT_PTR id, const void* itemData);
  // Tracks the menu; while it is tracked this object answers the owner window's owner-draw
  // requests for items of this menu.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);
  void DestroyMenu();

 protected:
  virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
  virtual void MeasureItem(MEASUREITEMSTRUCT* item) { (void)item; }
  // The text screen readers get for an item (an owner-drawn menu keeps its texts itself).
  virtual std::wstring ItemText(UINT id) const;

 private:
  bool MeasureMenuItem(MEASUREITEMSTRUCT* item) override;
  bool DrawMenuItem(DRAWITEMSTRUCT* item) override;
  bool HasItem(UINT itemId) const;
};
