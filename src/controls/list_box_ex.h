#pragma once

#include <cstdint>
#include <string>

#include "controls/list_item_data.h"
#include "framework/accessible.h"
#include "framework/controls.h"
#include "framework/dpi_scale.h"
#include "framework/gdi.h"

// The owner-drawn list of the macro page and of the basic and macro key-function editors:
// single selection, rows of configurable colours with an optional 16 x 16
// picture chosen by the row's item type, the item type and value packed into the row's
// item data, an in-place editor for renaming a row, and two notifications to its owner:
// 0x465 (selection changed by the user) and 0x470 (a rename was committed).
//
// The owner reads and changes rows with the standard list-box calls of CListBox
// (GetCurSel, GetCount, GetItemData, GetText, DeleteString, ResetContent, SetCurSel).
//
// A tab stop; screen readers get a list (named by its owner: SetAccessibleNameId) whose
// rows are list items named by their text, and follow the focused row.
class CListBoxEx : public CListBox, public CAccessibleSource {
 public:
  // Child, visible, vertical scroll bar, notify, variable owner-draw, has strings.
  static constexpr DWORD kStyle = 0x50200061;

  CListBoxEx();
  ~CListBoxEx() override;

  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Closes an open editor without commit, appends a row with packed item data, sets the
  // pictures flag to (itemType != 0), selects the row and, with editNow, opens the editor
  // on it. Returns the row index (negative on failure).
  int Add(int itemType, const wchar_t* text, std::uint32_t value, bool editNow = false);
  // Inserts a row before index with packed item data and selects it.
  int Insert(int index, int itemType, const wchar_t* text, std::uint32_t value);
  // Replaces the row at index (text and item data) and selects it.
  int Replace(int index, int itemType, const wchar_t* text, std::uint32_t value);

  // Set by the owner before rows are added; a 100 % value, like every size of the list.
  void SetRowHeight(int height) { rowHeight_ = height; }
  // The scale of the owner: rows, pictures, texts and the font follow it. Set before Create.
  void SetScale(const CDpiScale& scale);
  int RowHeight() const { return rowHeight_; }
  void SetTextColours(COLORREF text, COLORREF selectedText, COLORREF selectedFill);
  void SetBackgroundColour(COLORREF colour);
  void EnableRename(bool enable) { renameEnabled_ = enable; }
  bool RenameEnabled() const { return renameEnabled_; }
  // Notifications go to target while use is true, else to the list's parent window.
  void SetNotifyTarget(HWND target, bool use);

  // Opens the in-place editor on a row (as a double-click does when renaming is on).
  bool OpenEditor(int index);
  // The open editor (null when none) and the row it edits (-1 when none).
  HWND Editor() const { return editor_; }
  int EditedRow() const { return editedRow_; }
  bool PicturesOn() const { return picturesOn_; }
  int HoveredRow() const { return hoveredRow_; }

  // The folder whose "skins" subfolder holds the row pictures: the program folder unless
  // the owner says otherwise.
  std::wstring m_skinFolder;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  HBRUSH CtlColor(HDC dc) override;
  bool DescribeAccessible(long child, AccessibleInfo& info) override;
  long AccessibleChildCount() override;
  long AccessibleFocusedChild() override;
  bool DoAccessibleDefaultAction(long child) override;
  bool FocusAccessibleChild(long child) override;

 private:
  friend LRESULT CALLBACK ListEditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void StoreRow(int index, int itemType, std::uint32_t value);
  void CloseEditor();
  void CommitEditor();
  void CancelEditor();
  void PostToOwner(UINT message, LPARAM lParam) const;
  void NotifySelectionChange();
  // A row chosen without the mouse (a reader's action): selected and told as a user's choice.
  bool ChooseRow(int index);
  void OnMouseMove(POINT point);
  void InvalidateRow(int index) const;
  void DrawRowPicture(HDC dc, int itemType, bool selected, const RECT& rect) const;

  CFont font_;
  CDpiScale scale_;
  CBrush background_;
  CBrush disabledBackground_;
  int rowHeight_ = 20;
  COLORREF textColour_;
  COLORREF selectedTextColour_;
  COLORREF selectedFillColour_;
  bool picturesOn_ = true;
  bool renameEnabled_ = false;
  HWND notifyTarget_ = nullptr;
  bool useNotifyTarget_ = false;
  HWND editor_ = nullptr;
  int editedRow_ = -1;
  bool leaveTracking_ = false;
  int hoveredRow_ = -1;
};
