#include "dialogs/support_dlg.h"
#include "framework/own_messages.h"

#include <commdlg.h>
#include <shellapi.h>

#include "controls/popup.h"
#include "controls/skin_picture.h"
#include "dialogs/language_list.h"
#include "dialogs/msg_box.h"
#include "dialogs/skin_text.h"
#include "dialogs/support_settings.h"
#include "framework/app.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"
#include "layout/dialog_layout.h"
#include "layout/keyboard_page_layout.h"
#include "model/profile_store.h"
#include "session/app_state.h"
#include "session/profile_sequence.h"

namespace {

constexpr UINT kFirstButtonId = 1001;
constexpr unsigned kFixedTextColour = 0xFFC1D2EE;
constexpr float kFixedTextPoints = 12.0F;
constexpr const wchar_t* kVersion = L"1.0.3";

// The one backup type, and the double-null list the file dialogs take.
constexpr wchar_t kBackupFilter[] = L"CFG Files(*.cfg)\0*.cfg\0\0";
constexpr const wchar_t* kBackupExtension = L"cfg";

// Texts of the current language, looked up when shown; English when the file has none.
struct ReportText {
  StringId id;
  operator const wchar_t*() const { return reinterpret_cast<const wchar_t*>(GetTextOrEnglish(id).c_str()); }
};
constexpr ReportText kExportFailedText{StringId::str_backup_writefailed};
constexpr ReportText kImportUnreadableText{StringId::str_backup_unreadable};
constexpr ReportText kImportWrongFileText{StringId::str_backup_notbackup};

std::u16string FolderOfProgram() {
  const std::u16string& folder = TheAppState().programFolder;
  if (!folder.empty()) return folder;
  const std::wstring own = ProgramFolder();
  return ToU16String(own);
}

constexpr const std::array<CaptionedButton, kSupportButtonCount>& kCaptions = kSupportButtonCaptions;

}  // namespace

CDlgSupport::CDlgSupport() : CDialog(IDD_SUPPORT_PAGE), reserved_(std::make_unique<BackupReservedBlock>()) {}

CDlgSupport::~CDlgSupport() = default;

bool CDlgSupport::CreatePage(CWnd* keyboardPage) {
  if (!Create(keyboardPage)) return false;
  PlacePage();
  ShowWindow(SW_HIDE);
  return true;
}

void CDlgSupport::PlacePage() {
  const CDpiScale scale = GetScale();
  const Point origin = scale(kSupportPageOrigin);
  const int width = (pictureWidth_ > 0 ? pictureWidth_ : scale(kSupportPageSize.width)) + scale(kSupportPageExtraWidth);
  const int height = (pictureHeight_ > 0 ? pictureHeight_ : scale(kSupportPageSize.height)) - scale(kSupportPageHeightCut);
  ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgSupport::OnScaleChanged() {
  LoadSkins();
  PlacePage();
  const CDpiScale scale = GetScale();
  for (std::size_t i = 0; i < kSupportButtons.size(); ++i) {
    const RECT rect = scale.ToRECT(kSupportButtons[i]);
    buttons_[i].MoveWindow(rect, false);
    buttons_[i].SetBitmaps(normal_, over_, down_, normal_, rect.left, rect.top, rect.right, rect.bottom);
  }
  down_.DeleteObject();
  over_.DeleteObject();
  Invalidate(false);
}

void CDlgSupport::LoadSkins() {
  const std::wstring folder = ToWideString(FolderOfProgram());
  const CDpiScale scale = GetScale();
  LoadSkinPictures(folder, kSupportPageSkins, scale, normal_, down_, over_, pictureWidth_, pictureHeight_);
}

bool CDlgSupport::OnInitDialog() {
  CreateButtons();
  parent_ = GetParent();
  // A page takes no focus when it is built: it is built on the click of its tab, and
  // moving the focus then would leave that tab drawn as pressed.
  return false;
}

void CDlgSupport::CreateButtons() {
  LoadSkins();
  const CDpiScale scale = GetScale();
  for (int i = 0; i < kSupportButtonCount; ++i) {
    const RECT rect = scale.ToRECT(kSupportButtons[static_cast<std::size_t>(i)]);
    CGDIBitmapBtn& button = buttons_[static_cast<std::size_t>(i)];
    button.Create(rect, this, kFirstButtonId + static_cast<UINT>(i));
    button.SetBitmaps(normal_, over_, down_, normal_, rect.left, rect.top, rect.right, rect.bottom);
    button.m_captionFont = kCaptions[static_cast<std::size_t>(i)].font;
    button.SetCaption(AsWideChars(GetText(kCaptions[static_cast<std::size_t>(i)].caption)), 0, 0);
  }
  // The buttons keep their own copies; only the background is painted from here on.
  down_.DeleteObject();
  over_.DeleteObject();
}

void CDlgSupport::ApplyLanguage() {
  for (int i = 0; i < kSupportButtonCount; ++i) {
    CGDIBitmapBtn& button = buttons_[static_cast<std::size_t>(i)];
    if (button.m_hWnd == nullptr) continue;
    button.SetCaption(AsWideChars(GetText(kCaptions[static_cast<std::size_t>(i)].caption)), 0, 0);
    button.Invalidate();
  }
}

bool CDlgSupport::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED || lParam == 0) return false;
  const HWND source = reinterpret_cast<HWND>(lParam);
  if (source == buttons_[kVisitButton].m_hWnd) {
    VisitWebSite();
  } else if (source == buttons_[kRestoreButton].m_hWnd) {
    AskFactoryRestore();
  } else if (source == buttons_[kImportButton].m_hWnd) {
    ChooseImportFile();
  } else if (source == buttons_[kExportButton].m_hWnd) {
    ChooseExportFile();
  } else {
    return false;
  }
  return true;
}

LRESULT CDlgSupport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case kMessageHint:
      if (parent_ != nullptr) ::PostMessageW(parent_, kMessageChildHint, wParam, lParam);
      return 0;
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CDlgSupport::Paint() {
  CPaintDC dc(m_hWnd);
  PaintPicture(dc, normal_);
  const CDpiScale scale = GetScale();
  DrawSkinText(dc, scale, L"No Support", 0, kFixedTextColour, kSupportNoticeText, kFixedTextPoints);
  const std::wstring versionText = std::wstring(L"V ") + kVersion;
  DrawSkinText(dc, scale, versionText.c_str(), 0, kFixedTextColour, kSupportVersionText, kFixedTextPoints);
}

std::wstring CDlgSupport::WebAddress() const { return ToWideString(ReadSupportAddress(FolderOfProgram())); }

void CDlgSupport::VisitWebSite() {
  const std::wstring address = WebAddress();
  if (launcher_ != nullptr) launcher_->Open(ToU16String(address));
}

void CDlgSupport::AskFactoryRestore() {
  if (ShowMessageBox(AsWideChars(GetText(StringId::str_msg5))) != 1) return;
  if (parent_ != nullptr) PostOwnMessage(parent_, kMessageRestoreProfile);
}

void CDlgSupport::ChooseExportFile() {
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpstrFilter = kBackupFilter;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = kBackupExtension;
  dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!::GetSaveFileNameW(&dialog)) return;
  ExportTo(path);
}

void CDlgSupport::ChooseImportFile() {
  wchar_t path[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpstrFilter = kBackupFilter;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = kBackupExtension;
  dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&dialog)) return;
  ImportFrom(path);
}

bool CDlgSupport::ExportTo(const std::wstring& path) {
  AppState& state = TheAppState();
  auto backup = std::make_unique<BackupData>();
  backup->keyMap = state.Screen().keyMap;
  backup->auxiliary = state.Screen().auxiliary;
  backup->macroUse = state.Screen().macroUse;
  backup->settings = state.Screen().settings;
  backup->languageIndex = CurrentLanguageIndex();
  backup->programLinks = state.Links();
  backup->reserved = *reserved_;
  if (SaveBackupFile(std::filesystem::path(path), *backup)) return true;
  ShowMessageBox(kExportFailedText);
  return false;
}

bool CDlgSupport::ImportFrom(const std::wstring& path) {
  // Read and checked aside first: a file that is not a backup changes nothing.
  auto backup = std::make_unique<BackupData>();
  switch (LoadBackupFile(std::filesystem::path(path), *backup)) {
    case BackupLoadStatus::Ok:
      break;
    case BackupLoadStatus::Unreadable:
      ShowMessageBox(kImportUnreadableText);
      return false;
    case BackupLoadStatus::WrongLength:
      ShowMessageBox(kImportWrongFileText);
      return false;
  }

  ProfileSequence* sequence = TheAppState().sequence;
  if (sequence == nullptr) return false;
  auto configuration = std::make_unique<ImportedConfiguration>();
  configuration->keyMap = backup->keyMap;
  configuration->auxiliary = backup->auxiliary;
  configuration->macroUse = backup->macroUse;
  configuration->settings = backup->settings;
  configuration->programLinks = backup->programLinks;
  // Taken onto the screen now, or after the transfer under way has been answered.
  sequence->Import(std::move(configuration));
  *reserved_ = backup->reserved;

  if (parent_ != nullptr) {
    if (FindLanguage(backup->languageIndex) != nullptr && backup->languageIndex != CurrentLanguageIndex()) {
      PostOwnMessage(parent_, kMessagePopupNotify, kLanguageChoiceWithoutList, backup->languageIndex);
    }
    PostOwnMessage(parent_, kMessageBackupImported);
  }
  return true;
}

void ShowAboutBox(CWnd* parent) {
  CDialog about(IDD_ABOUT_BOX, parent);
  about.DoModal();
}

void AddAboutMenuEntry(HWND window) {
  wchar_t entry[128] = {};
  if (::LoadStringW(::GetModuleHandleW(nullptr), IDS_ABOUT_ENTRY, entry, static_cast<int>(std::size(entry))) <= 0) {
    return;
  }
  HMENU menu = ::GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, kAboutCommand, entry);
}
