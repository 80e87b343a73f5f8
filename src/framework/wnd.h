#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "framework/dpi_scale.h"

// Measures and draws the owner-drawn items of a menu while it is tracked for a window; the
// menu registers itself with that window for the time it is tracked. Each call answers
// whether the item was one of the menu's own (by default none is).
class CMenuItemDrawing {
 public:
  virtual bool MeasureMenuItem(MEASUREITEMSTRUCT* item) {
    (void)item;
    return false;
  }
  virtual bool DrawMenuItem(DRAWITEMSTRUCT* item) {
    (void)item;
    return false;
  }

 protected:
  ~CMenuItemDrawing() = default;
};

// A window object bound to one HWND. Messages reach the virtual WindowProc; what a class
// does not handle goes to Default(), which calls the window's previous procedure (the
// system class procedure of a subclassed control, the dialog manager, or DefWindowProc).
class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object bound to a window, or null for windows the framework does not know.
  static CWnd* FromHandle(HWND window);

  // What sees every message of the framework's windows first (the screen-reader layer and
  // the tracked menus register themselves when first used): true when it answered the
  // message, with the answer in result. Adding one twice keeps one; there is room for four.
  using MessagePreview = bool (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  static void AddMessagePreview(MessagePreview preview);
  // True for a window that has a menu of its own: a command without a control (lParam 0) is
  // then a menu command, which the menu posts. Anywhere else such a command, like one that
  // names a control, is taken only from this thread.
  virtual bool TakesMenuCommands() const { return false; }

  // Creates a window of our own class (className null) or of a system class, which is
  // then subclassed so that its messages reach this object too.
  bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                const RECT& rect, HWND parent, UINT_PTR idOrMenu);
  bool SubclassWindow(HWND window);
  bool SubclassDlgItem(int id, CWnd* parent);
  HWND UnsubclassWindow();
  bool DestroyWindow();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam) != FALSE;
  }
  void Invalidate(bool erase = true) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void UpdateWindow() const { ::UpdateWindow(m_hWnd); }
  // Stops or restarts painting (and the scrolling that goes with it) while many changes are
  // made; switching it back on repaints the whole window once.
  void SetRedraw(bool on) const {
    SendMessage(WM_SETREDRAW, on ? TRUE : FALSE);
    if (on) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  bool ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command) != FALSE; }
  bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd) != FALSE; }
  void MoveWindow(const RECT& rect, bool repaint = true) const {
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
  }
  RECT GetClientRect() const;
  // Gives the window this size, centred over another window, or over the work area when
  // that is null.
  void CenterOver(HWND around, int width, int height, UINT flags = SWP_NOZORDER) const;
  RECT GetWindowRect() const;
  void SetWindowText(const wchar_t* text) const { ::SetWindowTextW(m_hWnd, text); }
  std::wstring GetWindowText() const;
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  HWND GetOwner() const { return ::GetWindow(m_hWnd, GW_OWNER); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
  void ModifyStyle(DWORD remove, DWORD add) const;
  void ModifyStyleEx(DWORD remove, DWORD add) const;
  void EnableWindow(bool enable) const { ::EnableWindow(m_hWnd, enable); }
  // The scale the window lays itself out at: its monitor's, as last reported to it.
  CDpiScale GetScale() const;

  // Timers set here are known to the window: a WM_TIMER of one that is not running now
  // (another program can post any) is dropped before it reaches WindowProc.
  UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds) const;
  void KillTimer(UINT_PTR id) const;

  // The drawing of the menu tracked for this window now (null: none); returns the one it
  // replaces, so that a nested track can put it back.
  CMenuItemDrawing* SetMenuItemDrawing(CMenuItemDrawing* drawing) {
    CMenuItemDrawing* previous = menuItemDrawing_;
    menuItemDrawing_ = drawing;
    return previous;
  }

 protected:
  // Handle a message, or return Default() for the previous procedure's answer.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default();
  LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam);

  // Called once the window is bound, before the first message of a subclassed control.
  virtual void PreSubclassWindow() {}
  // Called, parents before children, when the window has moved to a monitor of another
  // scale (WM_DPICHANGED): lay out again and reload the pictures for GetScale().
  virtual void OnScaleChanged() {}
  // Called after the last message; self-deleting windows delete themselves here.
  virtual void PostNcDestroy() {}
  // Owner-draw requests, reflected by the parent to the control they concern.
  virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
  // The colour request of a list box, reflected by the parent to the list; null lets the
  // parent answer.
  virtual HBRUSH CtlColor(HDC dc) {
    (void)dc;
    return nullptr;
  }

  // Private messages that ask this window for a change and that it accepts only when this
  // process posted them (PostOwnMessage); any other copy is dropped before WindowProc.
  virtual bool IsOwnMessage(UINT message) const {
    (void)message;
    return false;
  }

  // True when every timer of the window is set through SetTimer (the framework's own
  // windows and dialogs); a system control keeps timers of its own.
  virtual bool OwnsAllTimers() const { return previousProc_ == nullptr; }

  // The class registered for windows created without a system class name.
  virtual const wchar_t* OwnClassName() const { return L"TavixWnd"; }
  virtual UINT OwnClassStyle() const { return CS_DBLCLKS; }

  static LRESULT CALLBACK FrameworkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Bind(HWND window);
  void Unbind();

 private:
  // WM_DPICHANGED: the window takes the suggested rectangle, then it and its descendants
  // take the new scale and lay themselves out.
  void ChangeScale(int dpi, const RECT* suggested);
  static BOOL CALLBACK ChangeChildScale(HWND child, LPARAM dpi);

  WNDPROC previousProc_ = nullptr;
  int dpi_ = 0;  // 0 until a scale change reports one: ask the system
  CMenuItemDrawing* menuItemDrawing_ = nullptr;
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CurrentMessage current_{};
  // The ids of the timers set through SetTimer, and whether each runs now.
  mutable std::map<UINT_PTR, bool> timers_;
  friend class CDialog;
  friend bool ReflectOwnerDraw(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
};

// The point of a mouse message (coordinates are signed 16-bit).
inline POINT PointFromLParam(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Drawing-item reflection: what a parent does with WM_DRAWITEM and WM_MEASUREITEM. Only
// its own child controls, or the menu it is tracking, are reached.
bool ReflectOwnerDraw(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
