#include "framework/wnd.h"

#include "framework/controls.h"

namespace {

// The object of a window travels in a window property, so that GWLP_USERDATA stays free
// for the window's own use.
constexpr wchar_t kObjectProperty[] = L"TavixFrameworkObject";

HINSTANCE ModuleInstance() { return ::GetModuleHandleW(nullptr); }

}  // namespace

CWnd::~CWnd() {
  if (m_hWnd != nullptr) {
    HWND window = m_hWnd;
    Unbind();
    ::DestroyWindow(window);
  }
}

CWnd* CWnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  return static_cast<CWnd*>(::GetPropW(window, kObjectProperty));
}

bool CWnd::Bind(HWND window) {
  if (window == nullptr || m_hWnd != nullptr || FromHandle(window) != nullptr) return false;
  m_hWnd = window;
  ::SetPropW(window, kObjectProperty, this);
  return true;
}

void CWnd::Unbind() {
  if (m_hWnd == nullptr) return;
  if (previousProc_ != nullptr &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &CWnd::FrameworkProc) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
  }
  ::RemovePropW(m_hWnd, kObjectProperty);
  previousProc_ = nullptr;
  m_hWnd = nullptr;
}

bool CWnd::SubclassWindow(HWND window) {
  if (!Bind(window)) return false;
  previousProc_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::FrameworkProc)));
  PreSubclassWindow();
  return true;
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
  return parent != nullptr && SubclassWindow(::GetDlgItem(parent->m_hWnd, id));
}

HWND CWnd::UnsubclassWindow() {
  HWND window = m_hWnd;
  Unbind();
  return window;
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    const RECT& rect, HWND parent, UINT_PTR idOrMenu) {
  if (m_hWnd != nullptr) return false;
  const bool ownClass = className == nullptr;
  if (ownClass) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!::GetClassInfoExW(ModuleInstance(), OwnClassName(), &windowClass)) {
      windowClass.cbSize = sizeof windowClass;
      windowClass.style = OwnClassStyle();
      windowClass.lpfnWndProc = &CWnd::FrameworkProc;
      windowClass.hInstance = ModuleInstance();
      windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      windowClass.lpszClassName = OwnClassName();
      if (!::RegisterClassExW(&windowClass)) return false;
    }
    className = OwnClassName();
  }
  HWND window = ::CreateWindowExW(exStyle, className, title, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  reinterpret_cast<HMENU>(idOrMenu), ModuleInstance(),
                                  ownClass ? this : nullptr);
  if (window == nullptr) return false;
  if (!ownClass) SubclassWindow(window);
  return m_hWnd == window;
}

bool CWnd::DestroyWindow() {
  return m_hWnd != nullptr && ::DestroyWindow(m_hWnd) != FALSE;
}

CDpiScale CWnd::GetScale() const {
  return CDpiScale(Scale(dpi_ != 0 ? dpi_ : SystemDpiForWindow(m_hWnd)));
}

void CWnd::ChangeScale(int dpi, const RECT* suggested) {
  if (suggested != nullptr) {
    ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  dpi_ = dpi;
  OnScaleChanged();
  // EnumChildWindows visits a window before its children, so pages lay out before their
  // controls; windows the framework does not know are left to the system.
  ::EnumChildWindows(m_hWnd, &CWnd::ChangeChildScale, static_cast<LPARAM>(dpi));
}

BOOL CALLBACK CWnd::ChangeChildScale(HWND child, LPARAM dpi) {
  if (CWnd* object = FromHandle(child)) {
    object->dpi_ = static_cast<int>(dpi);
    object->OnScaleChanged();
  }
  return TRUE;
}

RECT CWnd::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(m_hWnd, &rect);
  return rect;
}

void CWnd::CenterOver(HWND around, int width, int height, UINT flags) const {
  RECT area{};
  if (around != nullptr) {
    ::GetWindowRect(around, &area);
  } else {
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, flags);
}

RECT CWnd::GetWindowRect() const {
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  return rect;
}

std::wstring CWnd::GetWindowText() const {
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void CWnd::ModifyStyle(DWORD remove, DWORD add) const {
  ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>((GetStyle() & ~remove) | add));
}

void CWnd::ModifyStyleEx(DWORD remove, DWORD add) const {
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>((GetExStyle() & ~remove) | add));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) && ReflectOwnerDraw(message, wParam, lParam)) {
    return TRUE;
  }
  if (message == WM_DPICHANGED) {
    ChangeScale(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    return 0;
  }
  if (message == WM_CTLCOLORLISTBOX) {
    CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam));
    if (control != nullptr && control != this) {
      if (HBRUSH brush = control->CtlColor(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
    }
  }
  return Default();
}

LRESULT CWnd::Default() { return CallPrevious(current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) {
  if (previousProc_ != nullptr) return ::CallWindowProcW(previousProc_, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CWnd::FrameworkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = FromHandle(window);
  if (object == nullptr && message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    object = static_cast<CWnd*>(create->lpCreateParams);
    if (object != nullptr) object->Bind(window);
  }
  if (object == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);

  const CurrentMessage saved = object->current_;
  object->current_ = {message, wParam, lParam};
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  object->current_ = saved;

  if (message == WM_NCDESTROY && object->m_hWnd == window) {
    object->Unbind();
    object->PostNcDestroy();
  }
  return result;
}

bool ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_MENU) return CMenu::ReflectDrawItem(item);
    CWnd* control = CWnd::FromHandle(item->hwndItem);
    if (control == nullptr) return false;
    control->DrawItem(item);
    return true;
  }
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_MENU) return CMenu::ReflectMeasureItem(item);
  }
  return false;
}
