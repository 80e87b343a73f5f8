#include "dialogs/language_list.h"

#include "controls/skin_picture.h"
#include "framework/app.h"
#include "i18n/language.h"
#include "layout/resource_ids.h"
#include "session/app_state.h"

namespace {

constexpr int kListLeftOfButton = 4;
constexpr int kListAboveButtonBottom = 287;

// Set while a list's window exists; cleared by the list itself as it is deleted.
CMenuExA* g_openList = nullptr;

std::u16string FolderOfProgram() {
  const std::u16string& folder = TheAppState().programFolder;
  if (!folder.empty()) return folder;
  const std::wstring own = ProgramFolder();
  return std::u16string(own.begin(), own.end());
}

}  // namespace

CMenuExA::~CMenuExA() {
  if (g_openList == this) g_openList = nullptr;
}

void CMenuExA::FillItems() {
  for (const LanguageRow& row : LanguageTable()) {
    AddItem(reinterpret_cast<const wchar_t*>(row.displayName), static_cast<UINT>(row.listPicture), row.index);
  }
}

CMenuEx* OpenLanguageList(CWnd* page, const RECT& buttonOnScreen) {
  CloseLanguageList();
  auto* list = new CMenuExA;
  const CDpiScale scale = page != nullptr ? page->GetScale() : CDpiScale();
  list->SetBackground(LoadPngResource(kLanguagePopupBackgroundPng, scale));
  // The layout sizes the window to its rows once they are added.
  const int left = buttonOnScreen.left - scale(kListLeftOfButton);
  const int top = buttonOnScreen.bottom - scale(kListAboveButtonBottom);
  const RECT rect{left, top, left + scale(116), top + scale(32)};
  g_openList = list;
  if (!list->CreatePopup(page, rect)) {
    // Still registered means no window was ever bound, so nothing deleted the object.
    if (g_openList == list) delete list;
    return nullptr;
  }
  return list;
}

CMenuEx* OpenLanguageListNow() { return g_openList; }

bool IsLanguageChoice(WPARAM wParam, LPARAM lParam) {
  // The whole value: on the 64-bit build a narrowing would turn 0x100000002 into language 2.
  return lParam >= 1 && lParam <= kLanguageCount && (g_openList != nullptr || wParam == kLanguageChoiceWithoutList);
}

void CloseLanguageList() {
  if (g_openList == nullptr) return;
  if (g_openList->m_hWnd != nullptr) g_openList->PostMessage(WM_CLOSE);
  // Its close notification still arrives, but it is no longer the open list.
  g_openList = nullptr;
}

HBITMAP LoadLanguageFlag(int index, const Scale& scale) {
  const LanguageRow* row = FindLanguage(index);
  if (row == nullptr) return nullptr;
  if (scale.IsIdentity()) {
    return static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(row->flagPicture),
                                             IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  }
  CBitmap flag;
  if (!LoadResourcePicture(row->flagPicture, scale, flag)) return nullptr;
  return flag.Detach();
}

bool SwitchLanguage(int index) {
  const std::u16string folder = FolderOfProgram();
  const bool loaded = LoadLanguageFile(LanguageFilePath(folder, index));
  SetCurrentLanguageIndex(index);
  WriteLanguageIndex(folder);
  CloseLanguageList();
  return loaded;
}
