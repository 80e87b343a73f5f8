#pragma once

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>

#include "framework/accessible_roles.h"
#include "i18n/string_ids.h"

// Screen-reader support (MSAA). A window of the framework that derives from
// CAccessibleSource as well as from CWnd answers WM_GETOBJECT (OBJID_CLIENT) with an
// IAccessible of its own; the framework does that in its window procedure, so the window
// only describes itself. Windows that are not sources (the system's edits, lists, combo
// boxes) keep the system's objects.
//
// What the framework fills in before DescribeAccessible is called:
//   child 0 (the window itself): kind Client, name the window text, flags focused (it has
//     the keyboard focus), unavailable (disabled) and invisible (it or an ancestor hidden),
//     location the window's rectangle on the screen.
//   child 1..AccessibleChildCount(): flags unavailable and invisible of the window, focused
//     when the window has the focus and AccessibleFocusedChild() is that child.
// The source sets the kind, name (in the current language), value, description and its own
// flags; for a child element it also sets location, in the window's client pixels (the
// framework converts it to the screen). Names are cleaned of characters a reader cannot
// speak (CleanAccessibleText).
//
// Child elements (the keys of the keyboard picture, the rows of a list): a page returns
// their number from AccessibleChildCount() and describes child n (1-based ids, stable
// while the page shows the same elements) in DescribeAccessible. When its focused element
// changes (arrow keys, a click), the page calls RaiseAccessibleFocus(m_hWnd, id), and
// answers that id from AccessibleFocusedChild() while it has the keyboard focus. Child
// windows of a source are reported after its own elements, as the system reports them.
//
// The default action runs later on the window's thread as an ordinary message (never inside
// the reader's call, which would otherwise wait on any dialog the action opens).

// IAccessible's interface id, held here: mingw's oleacc import library carries a symbol of
// the same name that is a code address, and a link that takes that one fails every call.
extern const IID kIidAccessible;

struct AccessibleInfo {
  AccessibleKind kind = AccessibleKind::Client;
  std::wstring name;
  std::wstring value;         // a slider's position, a key's current function
  std::wstring description;
  std::wstring defaultAction; // empty: the kind's usual verb (AccessibleDefaultActionVerb)
  std::wstring shortcut;      // keys that reach the control ("Ctrl+Tab")
  AccessibleFlags flags;
  RECT location{};            // child elements: client pixels; child 0: screen pixels
};

class CAccessibleSource {
 public:
  CAccessibleSource();
  CAccessibleSource(const CAccessibleSource&) = delete;
  CAccessibleSource& operator=(const CAccessibleSource&) = delete;

  // The name the control reports, in place of whatever DescribeAccessible gives: a fixed
  // text (a swatch's colour) or a text of the language files, read at every request so
  // that it follows a change of language. ClearAccessibleName goes back to the caption.
  void SetAccessibleName(const std::wstring& name);
  void SetAccessibleNameId(StringId id);
  void ClearAccessibleName();
  // Helper for pages: the current-language text of an id as a wide string.
  static std::wstring LanguageText(StringId id);

  // Describes child 0 (the window) or a child element; false: no such child.
  virtual bool DescribeAccessible(long child, AccessibleInfo& info) = 0;
  virtual long AccessibleChildCount() { return 0; }
  // The element under a point in client pixels: 0 for the window itself. By default the
  // first child whose location holds the point.
  virtual long AccessibleChildAt(POINT client);
  // The element that has the focus inside the window while the window has it (0: none).
  virtual long AccessibleFocusedChild() { return 0; }
  // What a click does, for the window (child 0) or an element. By default child 0 of a
  // button is clicked (BM_CLICK); nothing else. Returns false when there is no action.
  virtual bool DoAccessibleDefaultAction(long child);
  // A reader asks to move the focus to an element (accSelect with SELFLAG_TAKEFOCUS).
  virtual bool FocusAccessibleChild(long child) {
    (void)child;
    return false;
  }

  // The source behind a window of this process, or null.
  static CAccessibleSource* FromHandle(HWND window);
  // What a reader gets for one element: the framework's part and the source's together.
  // The location is in screen pixels. False: no such element.
  bool Describe(HWND window, long child, AccessibleInfo& info);

 protected:
  ~CAccessibleSource() = default;

 private:
  std::wstring nameOverride_;
  std::optional<StringId> nameId_;
};

// Tells readers that the focus moved to an element of a window (0: the window itself). The
// framework raises it for the window on every WM_SETFOCUS of a source; pages raise it for
// their elements.
void RaiseAccessibleFocus(HWND window, long child = CHILDID_SELF);
// Another change readers follow: EVENT_OBJECT_NAMECHANGE, _STATECHANGE, _VALUECHANGE,
// _SELECTION.
void RaiseAccessibleEvent(DWORD event, HWND window, long child = CHILDID_SELF);

// The framework's window procedure hands every message here first, once a source exists:
// WM_GETOBJECT of a source
// is answered, a default action asked for by a reader runs, and a focus change is told.
// True when the message was answered (result holds the answer).
bool AnswerAccessibilityMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
