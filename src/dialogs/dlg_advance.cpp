#include "dialogs/dlg_advance.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "i18n/text_table.h"
#include "layout/key_setting_layout.h"

namespace {

constexpr UINT kSelectorId = 1201;
constexpr UINT kPathFieldId = 1211;
constexpr UINT kOpenButtonId = 1221;
constexpr COLORREF kLabelColour = RGB(88, 95, 105);


// The file choosers of the first three rows. Filters are "description\0pattern\0\0".
struct FileChooser {
  const wchar_t* filter;
  size_t filterLength;
  const wchar_t* fileName;
  const wchar_t* defaultExtension;
  const wchar_t* startFolder;
};
constexpr wchar_t kSoundFilter[] = L"(*.wav*)\0*.wav*\0";
constexpr wchar_t kProgramFilter[] = L"(*.exe)\0*.exe\0";
constexpr wchar_t kFileFilter[] = L"(*.*)\0*.*\0";
const FileChooser kFileChoosers[3] = {
    {kSoundFilter, sizeof kSoundFilter / sizeof(wchar_t), L"*.wav*", L"wav*", L"c:\\Windows\\Media"},
    {kProgramFilter, sizeof kProgramFilter / sizeof(wchar_t), L"*.exe", L"exe", L"c:\\Program Files"},
    {kFileFilter, sizeof kFileFilter / sizeof(wchar_t), L"*.*", L"", L"D:\\"},
};

}  // namespace

CDlgAdvance::CDlgAdvance(CWnd* parent, KeySettingResult& result)
    : CEditorPage(IDD_KEY_EDITOR_ADVANCED, parent, result, kAdvancedEditorSkins, L"TavixZ91KbAdvanceDlg") {}

void CDlgAdvance::CreateControls() {
  const std::wstring open = WideText(GetText(kAdvancedOpenCaption));
  const std::wstring noPath = WideText(GetText(StringId::str_msg7));
  for (int i = 0; i < kRowCount; ++i) {
    const AdvancedRowLayout& layout = kAdvancedRows[static_cast<std::size_t>(i)];
    auto make = [&](CGDIBitmapBtn& button, const Rect& at, UINT id) {
      const RECT r = GetScale().ToRECT(at);
      button.Create(r, this, id + static_cast<UINT>(i));
      button.SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
    };
    make(selectors_[static_cast<std::size_t>(i)], layout.selector, kSelectorId);
    selectors_[static_cast<std::size_t>(i)].m_selectable = 1;
    CGDIBitmapBtn& field = pathFields_[static_cast<std::size_t>(i)];
    make(field, layout.pathField, kPathFieldId);
    field.m_selectable = 1;
    field.m_captionAlign = DT_LEFT;
    field.SetCaption(L"", 4, 0);
    field.SetToolTipText(noPath.c_str(), true);
    make(openButtons_[static_cast<std::size_t>(i)], layout.openButton, kOpenButtonId);
    openButtons_[static_cast<std::size_t>(i)].m_captionFont = kAdvancedOpenFont;
    openButtons_[static_cast<std::size_t>(i)].SetCaption(open.c_str(), 0, 0);
  }
}

void CDlgAdvance::PaintOver(HDC dc) {
  for (int i = 0; i < kRowCount; ++i) {
    DrawEditorText(dc, WideText(GetText(kAdvancedRowTexts[static_cast<std::size_t>(i)])),
                   kAdvancedRows[static_cast<std::size_t>(i)].label, kLabelColour, kAdvancedRowFlags, *kAdvancedRowFont);
  }
}

void CDlgAdvance::SelectRow(int row) {
  for (int i = 0; i < kRowCount; ++i) {
    rows_[static_cast<std::size_t>(i)].checked = i == row;
    CGDIBitmapBtn& selector = selectors_[static_cast<std::size_t>(i)];
    if (selector.m_hWnd != nullptr) selector.SetCheck(i == row ? 1 : 0);
  }
}

void CDlgAdvance::SetPath(int row, const std::wstring& path) {
  AdvancedRowChoice& choice = rows_[static_cast<std::size_t>(row)];
  choice.path.assign(path.begin(), path.end());
  CGDIBitmapBtn& field = pathFields_[static_cast<std::size_t>(row)];
  if (field.m_hWnd == nullptr) return;
  field.SetCaption(path.c_str(), 4, 0);
  field.SetToolTipText(path.c_str(), true);
}

bool CDlgAdvance::Choose(int row, std::wstring& path) {
  HWND owner = GetParent() != nullptr ? GetParent() : m_hWnd;
  if (row < 3) {
    const FileChooser& chooser = kFileChoosers[row];
    std::vector<wchar_t> file(4096, L'\0');
    wcsncpy(file.data(), chooser.fileName, file.size() - 1);
    std::wstring filter(chooser.filter, chooser.filterLength);
    filter.push_back(L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = chooser.startFolder;
    dialog.lpstrDefExt = *chooser.defaultExtension != 0 ? chooser.defaultExtension : nullptr;
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    if (!::GetOpenFileNameW(&dialog)) return false;
    path = file.data();
    return !path.empty();
  }
  // The folder browser needs COM on this thread; a second initialisation is harmless.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;  // modal over the dialog, so the dialog cannot end under it
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&browse);
  bool confirmed = false;
  if (chosen != nullptr) {
    wchar_t folder[MAX_PATH] = {};
    confirmed = ::SHGetPathFromIDListW(chosen, folder) != FALSE && folder[0] != 0;
    if (confirmed) path = folder;
    ::CoTaskMemFree(chosen);
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return confirmed;
}

bool CDlgAdvance::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD code = HIWORD(wParam);
  const HWND from = reinterpret_cast<HWND>(lParam);
  for (int i = 0; i < kRowCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const bool openClicked = from == openButtons_[index].m_hWnd && code == BN_CLICKED;
    const bool fieldDoubleClicked = from == pathFields_[index].m_hWnd && code == BN_DOUBLECLICKED;
    if (from == selectors_[index].m_hWnd && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
      SelectRow(i);
      return true;
    }
    if (openClicked || fieldDoubleClicked) {
      SelectRow(i);
      std::wstring path;
      if (Choose(i, path)) SetPath(i, path);
      return true;
    }
    if (from == pathFields_[index].m_hWnd) return true;  // a single click does nothing
  }
  return false;
}

void CDlgAdvance::Fill(KeySettingResult& result) { FillAdvancedResult(result, rows_); }
