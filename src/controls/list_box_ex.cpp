#include "controls/list_box_ex.h"
#include "framework/own_messages.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <array>

#include "framework/app.h"
#include "framework/focus_ring.h"
#include "layout/scale.h"

namespace {

// At most one in-place editor exists in the whole program: the list that owns it and the
// editor's previous procedure (user-interface thread only).
CListBoxEx* g_editingList = nullptr;
WNDPROC g_editorPreviousProc = nullptr;

constexpr UINT kDrawTextFlags = kListRowFlags;

struct RowPictureFiles {
  int itemType;
  const char* normal;
  const char* selected;
};
constexpr std::array<RowPictureFiles, 3> kRowPictures = {{
    {kListItemRelease, "skins\\up_normal.png", "skins\\up_select.png"},
    {kListItemPress, "skins\\down_normal.png", "skins\\down_select.png"},
    {kListItemPause, "skins\\delay_normal.png", "skins\\delay_select.png"},
}};

bool ChangesSelection(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_CHAR:
      return true;
    default:
      return false;
  }
}

}  // namespace

LRESULT CALLBACK ListEditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CListBoxEx* list = g_editingList;
  const WNDPROC previous = g_editorPreviousProc;
  if (previous == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (list != nullptr && list->editor_ == window) {
    switch (message) {
      case WM_GETDLGCODE:
        // Enter and Esc belong to the editor, not to the dialog around the list.
        return ::CallWindowProcW(previous, window, message, wParam, lParam) | DLGC_WANTALLKEYS;
      case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;  // no beep for the keys handled on release
        break;
      case WM_KEYUP:
        if (wParam == VK_RETURN) list->CommitEditor();
        else if (wParam == VK_ESCAPE) list->CancelEditor();
        break;
      case WM_KILLFOCUS:
        if (list->editedRow_ >= 0) list->CommitEditor();
        break;
      default:
        break;
    }
  }
  if (!::IsWindow(window)) return 0;
  return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

CListBoxEx::CListBoxEx()
    : textColour_(::GetSysColor(COLOR_WINDOWTEXT)),
      selectedTextColour_(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      selectedFillColour_(::GetSysColor(COLOR_HIGHLIGHT)) {
  font_.Attach(scale_.MakeFont(kListRowFont));
  background_.Attach(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
  disabledBackground_.Attach(::CreateSolidBrush(::GetSysColor(COLOR_INACTIVEBORDER)));
  m_skinFolder = ProgramFolder();
}

CListBoxEx::~CListBoxEx() {
  if (g_editingList == this) {
    editedRow_ = -1;
    editor_ = nullptr;
    g_editingList = nullptr;
  }
}

void CListBoxEx::SetScale(const CDpiScale& scale) {
  scale_ = scale;
  font_.Attach(scale_.MakeFont(kListRowFont));
  if (m_hWnd == nullptr) return;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
  for (int i = 0; i < GetCount(); ++i) SetItemHeight(i, scale_(rowHeight_));
  Invalidate();
}

bool CListBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CListBox::Create(style, rect, parent, id);
}

void CListBoxEx::PreSubclassWindow() {
  ModifyStyle(0, WS_TABSTOP);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

void CListBoxEx::SetTextColours(COLORREF text, COLORREF selectedText, COLORREF selectedFill) {
  textColour_ = text;
  selectedTextColour_ = selectedText;
  selectedFillColour_ = selectedFill;
  if (m_hWnd != nullptr) Invalidate();
}

void CListBoxEx::SetBackgroundColour(COLORREF colour) {
  background_.Attach(::CreateSolidBrush(colour));
  if (m_hWnd != nullptr) Invalidate();
}

void CListBoxEx::SetNotifyTarget(HWND target, bool use) {
  notifyTarget_ = target;
  useNotifyTarget_ = use;
}

void CListBoxEx::StoreRow(int index, int itemType, std::uint32_t value) {
  SetItemData(index, PackListItemData(itemType, value));
  SetItemHeight(index, scale_(rowHeight_));
}

int CListBoxEx::Add(int itemType, const wchar_t* text, std::uint32_t value, bool editNow) {
  CloseEditor();
  const int index = AddString(text);
  if (index >= 0) {
    StoreRow(index, itemType, value);
    picturesOn_ = itemType != 0;
    Invalidate();  // the pictures flag concerns every row
  }
  SetCurSel(index);
  if (editNow && index >= 0) OpenEditor(index);
  return index;
}

int CListBoxEx::Insert(int index, int itemType, const wchar_t* text, std::uint32_t value) {
  const int inserted = InsertString(index, text);
  if (inserted >= 0) StoreRow(inserted, itemType, value);
  SetCurSel(inserted);
  return inserted;
}

int CListBoxEx::Replace(int index, int itemType, const wchar_t* text, std::uint32_t value) {
  if (DeleteString(index) < 0) return -1;
  const int inserted = InsertString(index, text);
  if (inserted >= 0) StoreRow(inserted, itemType, value);
  SetCurSel(index);
  return inserted;
}

bool CListBoxEx::OpenEditor(int index) {
  if (m_hWnd == nullptr || editor_ != nullptr || index < 0 || index >= GetCount() || GetParent() == nullptr) {
    return false;
  }
  if (g_editingList != nullptr && g_editingList != this) g_editingList->CloseEditor();
  InvalidateRow(index);
  const std::wstring text = GetText(index);
  RECT rect{};
  GetItemRect(index, rect);
  editedRow_ = index;
  editor_ = ::CreateWindowExW(0, L"edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, m_hWnd, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  if (editor_ == nullptr) {
    editedRow_ = -1;
    return false;
  }
  ::SendMessageW(editor_, EM_LIMITTEXT, kListRenameLimit, 0);
  ::SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
  ::SendMessageW(editor_, EM_SETSEL, 0, -1);
  ::SetFocus(editor_);
  g_editingList = this;
  g_editorPreviousProc =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListEditorProc)));
  return true;
}

// Destroys the editor without commit (Add, Esc, the list going away).
void CListBoxEx::CloseEditor() {
  if (editor_ == nullptr) return;
  editedRow_ = -1;
  HWND editor = editor_;
  if (::GetFocus() == editor) ::SetFocus(m_hWnd);
  editor_ = nullptr;
  ::DestroyWindow(editor);
  if (g_editingList == this) g_editingList = nullptr;
}

void CListBoxEx::CommitEditor() {
  if (editor_ == nullptr || editedRow_ < 0) return;
  const int row = editedRow_;
  editedRow_ = -1;  // a commit happens once, also when destroying the editor takes its focus
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(editor_)) + 1, L'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(editor_, text.data(), static_cast<int>(text.size()))));
  const DWORD_PTR data = GetItemData(row);
  if (DeleteString(row) >= 0) {
    const int inserted = InsertString(row, text.c_str());
    if (inserted >= 0) {
      SetItemData(inserted, data);
      SetItemHeight(inserted, scale_(rowHeight_));
    }
  }
  SetCurSel(row);
  CloseEditor();
  Invalidate();
  PostToOwner(kMessageListRenamed, row);
}

void CListBoxEx::CancelEditor() {
  if (editor_ == nullptr) return;
  const int row = editedRow_;
  SetCurSel(row);
  CloseEditor();
  Invalidate();
}

void CListBoxEx::PostToOwner(UINT message, LPARAM lParam) const {
  HWND target = useNotifyTarget_ ? notifyTarget_ : GetParent();
  if (target != nullptr) PostOwnMessage(target, message, static_cast<WPARAM>(GetDlgCtrlID()), lParam);
}

void CListBoxEx::NotifySelectionChange() {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(m_hWnd, &cursor);
  const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(cursor.x, cursor.y));
  PostToOwner(kMessageListSelectionChanged, static_cast<LPARAM>(LOWORD(hit)));
}

void CListBoxEx::InvalidateRow(int index) const {
  if (index < 0) return;
  RECT rect{};
  if (GetItemRect(index, rect) != LB_ERR) ::InvalidateRect(m_hWnd, &rect, TRUE);
}

void CListBoxEx::OnMouseMove(POINT point) {
  if (!leaveTracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
    leaveTracking_ = ::TrackMouseEvent(&track) != FALSE;
  }
  const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  const int row = HIWORD(hit) != 0 ? -1 : static_cast<int>(LOWORD(hit));
  if (row != hoveredRow_ && editor_ == nullptr) {
    InvalidateRow(hoveredRow_);
    InvalidateRow(row);
  }
  hoveredRow_ = row;
}

HBRUSH CListBoxEx::CtlColor(HDC dc) {
  (void)dc;
  if (::IsWindowEnabled(m_hWnd)) return background_.Get();
  return disabledBackground_.Get();
}

void CListBoxEx::DrawRowPicture(HDC dc, int itemType, bool selected, const RECT& rect) const {
  for (const RowPictureFiles& files : kRowPictures) {
    if (files.itemType != itemType) continue;
    // The set drawn for the list's scale; drawn at the scaled size whichever set it is.
    const std::string relative = SkinPathForPercent(selected ? files.selected : files.normal, SkinSetPercent(scale_));
    const std::wstring path = m_skinFolder + std::wstring(relative.begin(), relative.end());
    Gdiplus::Bitmap picture(path.c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(&picture, Gdiplus::Rect(rect.left + scale_(kListPictureLeft), rect.top + scale_(kListPictureTop),
                                               scale_(kListPictureSize), scale_(kListPictureSize)));
    return;
  }
}

void CListBoxEx::DrawItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  const RECT rect = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  if (selected) {
    CBrush fill(::CreateSolidBrush(selectedFillColour_));
    ::FillRect(dc, &rect, fill);
  } else if (item->itemAction & (ODA_SELECT | ODA_FOCUS)) {
    ::FillRect(dc, &rect, background_);  // also takes a focus ring away
  }
  COLORREF colour = selected ? selectedTextColour_ : textColour_;
  if (item->itemState & ODS_DISABLED) colour = ::GetSysColor(COLOR_BTNSHADOW);

  const int index = static_cast<int>(item->itemID);
  if (item->itemID == static_cast<UINT>(-1) || index >= GetCount()) return;
  const std::wstring text = GetText(index);
  const ListRowLayout layout = LayoutListRow(static_cast<std::uint32_t>(item->itemData), picturesOn_);
  if (layout.pictureItemType != 0) DrawRowPicture(dc, layout.pictureItemType, selected, rect);
  CSelectObject useFont(dc, font_);
  const int previousMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = ::SetTextColor(dc, colour);
  RECT textRect{rect.left + scale_(layout.textLeft), rect.top, rect.right, rect.bottom};
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, kDrawTextFlags);
  ::SetTextColor(dc, previousColour);
  ::SetBkMode(dc, previousMode);
  // The system list never hears that the focus left (see WM_KILLFOCUS): ask the window.
  if (WantsFocusRing(*item) && ::GetFocus() == m_hWnd) DrawFocusRing(dc, rect, scale_);
}

long CListBoxEx::AccessibleChildCount() { return m_hWnd != nullptr ? std::max(GetCount(), 0) : 0; }

long CListBoxEx::AccessibleFocusedChild() {
  if (GetCount() <= 0) return CHILDID_SELF;
  const int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
  return caret >= 0 && caret < GetCount() ? caret + 1 : CHILDID_SELF;
}

bool CListBoxEx::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child == CHILDID_SELF) {
    info.kind = AccessibleKind::List;
    const int selected = GetCurSel();
    if (selected >= 0) info.value = GetText(selected);
    return true;
  }
  const int row = static_cast<int>(child - 1);
  if (row < 0 || row >= GetCount()) return false;
  info.kind = AccessibleKind::ListItem;
  info.name = GetText(row);
  info.flags.selected = GetCurSel() == row;
  info.flags.hot = hoveredRow_ == row;
  GetItemRect(row, info.location);
  RECT client = GetClientRect();
  RECT shown{};
  if (!::IntersectRect(&shown, &client, &info.location)) info.flags.invisible = true;
  return true;
}

bool CListBoxEx::ChooseRow(int index) {
  if (index < 0 || index >= GetCount() || !::IsWindowEnabled(m_hWnd)) return false;
  const int before = GetCurSel();
  SetCurSel(index);
  if (before != index) PostToOwner(kMessageListSelectionChanged, index);
  if (::GetFocus() == m_hWnd) RaiseAccessibleFocus(m_hWnd, index + 1);
  return true;
}

bool CListBoxEx::DoAccessibleDefaultAction(long child) { return child > 0 && ChooseRow(static_cast<int>(child - 1)); }

bool CListBoxEx::FocusAccessibleChild(long child) { return ChooseRow(static_cast<int>(child - 1)); }

LRESULT CListBoxEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS:
      // The list keeps its selection look while the owner works elsewhere; only the focus
      // ring of the caret row goes.
      InvalidateRow(static_cast<int>(SendMessage(LB_GETCARETINDEX)));
      return 0;
    case WM_LBUTTONDOWN:
      // The system list still believes it has the focus (it never saw it go), so it would
      // not take it back on a click; without this the keys would stay with another control.
      if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
      break;
    case WM_ENABLE: {
      const LRESULT result = Default();
      Invalidate();
      return result;
    }
    case WM_MOUSELEAVE:
      leaveTracking_ = false;
      return Default();
    case WM_DESTROY:
      CloseEditor();
      return Default();
    default:
      break;
  }
  if (ChangesSelection(message)) {
    const int before = GetCurSel();
    const long focusedBefore = AccessibleFocusedChild();
    const LRESULT result = Default();
    if (m_hWnd == nullptr) return result;
    if (GetCurSel() != before) NotifySelectionChange();
    const long focused = AccessibleFocusedChild();
    if (focused != focusedBefore && ::GetFocus() == m_hWnd) RaiseAccessibleFocus(m_hWnd, focused);
    if (message == WM_MOUSEMOVE) OnMouseMove(PointFromLParam(lParam));
    if (message == WM_LBUTTONDBLCLK && renameEnabled_ && editor_ == nullptr) {
      const POINT point = PointFromLParam(lParam);
      const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
      if (HIWORD(hit) == 0) OpenEditor(static_cast<int>(LOWORD(hit)));
    }
    return result;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
