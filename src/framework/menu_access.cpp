#include "framework/menu_access.h"

#include <cwchar>

#include "framework/accessible.h"
#include "framework/wnd.h"

namespace {

thread_local HMENU g_menu = nullptr;
thread_local MenuItemTexts g_texts;

class CMenuWindowAccess;
thread_local CMenuWindowAccess* g_window = nullptr;

// The system's window of the tracked menu, subclassed while it shows.
class CMenuWindowAccess final : public CWnd, public CAccessibleSource {
 public:
  explicit CMenuWindowAccess(HMENU menu) : menu_(menu) {}

  long AccessibleChildCount() override {
    const int count = ::GetMenuItemCount(menu_);
    return count > 0 ? count : 0;
  }

  long AccessibleFocusedChild() override {
    const long count = AccessibleChildCount();
    for (long i = 0; i < count; ++i) {
      if ((::GetMenuState(menu_, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0) return i + 1;
    }
    return CHILDID_SELF;
  }

  bool DescribeAccessible(long child, AccessibleInfo& info) override {
    if (child == CHILDID_SELF) {
      info.kind = AccessibleKind::Menu;
      return true;
    }
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    if (!::GetMenuItemInfoW(menu_, static_cast<UINT>(child - 1), TRUE, &item)) return false;
    if ((item.fType & MFT_SEPARATOR) != 0) {
      info.kind = AccessibleKind::StaticText;
    } else {
      info.kind = AccessibleKind::MenuItem;
      info.name = g_menu == menu_ && g_texts ? g_texts(item.wID) : std::wstring();
    }
    info.flags.unavailable = info.flags.unavailable || (item.fState & MFS_DISABLED) != 0;
    info.flags.checked = (item.fState & MFS_CHECKED) != 0;
    info.flags.hot = (item.fState & MFS_HILITE) != 0;
    info.flags.focused = info.flags.hot;
    RECT screen{};
    if (::GetMenuItemRect(nullptr, menu_, static_cast<UINT>(child - 1), &screen)) {
      info.location = screen;
      ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&info.location), 2);
    }
    return true;
  }

 protected:
  void PostNcDestroy() override {
    if (g_window == this) g_window = nullptr;
    delete this;
  }

 private:
  HMENU menu_;
};

bool IsMenuWindow(HWND window) {
  wchar_t className[16] = {};
  return ::GetClassNameW(window, className, 16) > 0 && std::wcscmp(className, L"#32768") == 0;
}

}  // namespace

CTrackedMenuScope::CTrackedMenuScope(HMENU menu, MenuItemTexts texts)
    : previousMenu_(g_menu), previousTexts_(std::move(g_texts)) {
  CWnd::AddMessagePreview([](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message == WM_ENTERIDLE || message == WM_MENUSELECT) NoteTrackedMenuMessage(message, wParam, lParam);
    return false;
  });
  g_menu = menu;
  g_texts = std::move(texts);
}

CTrackedMenuScope::~CTrackedMenuScope() {
  // The menu's window normally went with the menu; one still standing is given back.
  if (g_window != nullptr) {
    CMenuWindowAccess* access = g_window;
    g_window = nullptr;
    access->UnsubclassWindow();
    delete access;
  }
  g_menu = previousMenu_;
  g_texts = std::move(previousTexts_);
}

void NoteTrackedMenuMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_menu == nullptr) return;
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU && lParam != 0 && g_window == nullptr) {
    const HWND window = reinterpret_cast<HWND>(lParam);
    if (!IsMenuWindow(window) || CWnd::FromHandle(window) != nullptr) return;
    auto* access = new CMenuWindowAccess(g_menu);
    if (!access->SubclassWindow(window)) {
      delete access;
      return;
    }
    g_window = access;
    RaiseAccessibleFocus(window, access->AccessibleFocusedChild());
    return;
  }
  if (message == WM_MENUSELECT && g_window != nullptr && g_window->m_hWnd != nullptr) {
    const long focused = g_window->AccessibleFocusedChild();
    if (focused != CHILDID_SELF) RaiseAccessibleFocus(g_window->m_hWnd, focused);
  }
}
