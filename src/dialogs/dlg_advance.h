#pragma once

#include <array>
#include <string>

#include "controls/bitmap_button.h"
#include "dialogs/editor_page.h"

inline constexpr UINT IDD_KEY_EDITOR_ADVANCED = 141;

// The advanced editor: four rows (play a sound, start a program, open a file, open a
// folder), each with a selector, a path field and a button that runs the row's chooser.
class CDlgAdvance : public CEditorPage {
 public:
  static constexpr int kRowCount = 4;
  CDlgAdvance(CWnd* parent, KeySettingResult& result);

  void Fill(KeySettingResult& result) override;
  // Checks a row's selector and unchecks the others.
  void SelectRow(int row);
  // Sets a row's path as a confirmed chooser does (caption and tooltip).
  void SetPath(int row, const std::wstring& path);
  const AdvancedRowChoice& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  CGDIBitmapBtn& Selector(int row) { return selectors_[static_cast<std::size_t>(row)]; }
  CGDIBitmapBtn& PathField(int row) { return pathFields_[static_cast<std::size_t>(row)]; }
  CGDIBitmapBtn& OpenButton(int row) { return openButtons_[static_cast<std::size_t>(row)]; }

 protected:
  void CreateControls() override;
  void PaintOver(HDC dc) override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // Runs the row's chooser; true and the path when the user confirmed.
  bool Choose(int row, std::wstring& path);

  std::array<AdvancedRowChoice, kRowCount> rows_;
  std::array<CGDIBitmapBtn, kRowCount> selectors_;
  std::array<CGDIBitmapBtn, kRowCount> pathFields_;
  std::array<CGDIBitmapBtn, kRowCount> openButtons_;
};
