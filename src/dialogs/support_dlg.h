#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/bitmap_button.h"
#include "dialogs/backup_file.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "session/launcher.h"

inline constexpr UINT IDD_SUPPORT_PAGE = 186;
inline constexpr UINT IDD_ABOUT_BOX = 100;
inline constexpr UINT IDS_ABOUT_ENTRY = 101;  // the system menu's About entry
inline constexpr UINT kAboutCommand = 16;     // system-menu command of that entry (16 to 31 arrive)
inline constexpr UINT kMessageRestoreProfile = 0x806;  // support page to keyboard page
// Support page to keyboard page after an import: the current-profile buffers and the
// program links hold new data; refresh the page and Sync the child pages.
inline constexpr UINT kMessageBackupImported = 0x807;

enum SupportButton { kVisitButton, kRestoreButton, kImportButton, kExportButton, kSupportButtonCount };

// The support page: a hidden child of the keyboard page, shown by the support tab. Backs the
// configuration up to a file and back, asks for the factory restore, opens the web site.
class CDlgSupport : public CDialog {
 public:
  // What starts the website (at the user's rights); nothing is opened without one.
  void SetLauncher(Launcher* launcher) { launcher_ = launcher; }
  CDlgSupport();
  ~CDlgSupport() override;

  // Creates the page hidden inside the keyboard page at its place.
  bool CreatePage(CWnd* keyboardPage);
  // Captions of the current language.
  void ApplyLanguage();

  // Export and import of a chosen file, as the buttons do after their file dialog. Failures
  // are shown in the message box; the result says whether the file was written or taken.
  bool ExportTo(const std::wstring& path);
  bool ImportFrom(const std::wstring& path);

  // The address the visit button opens (read from the settings file at each click).
  std::wstring WebAddress() const;
  CGDIBitmapBtn& Button(SupportButton which) { return buttons_[which]; }
  const BackupReservedBlock& ReservedBlock() const { return *reserved_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnScaleChanged() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A child page is not closed by Enter or Esc.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  Launcher* launcher_ = nullptr;
  void LoadSkins();
  void PlacePage();
  void CreateButtons();
  void Paint();
  void VisitWebSite();
  void AskFactoryRestore();
  void ChooseExportFile();
  void ChooseImportFile();

  CBitmap normal_;
  CBitmap down_;
  CBitmap over_;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::array<CGDIBitmapBtn, kSupportButtonCount> buttons_;
  HWND parent_ = nullptr;
  // Held for the backup file alone: zero unless an import filled it.
  std::unique_ptr<BackupReservedBlock> reserved_;
};

// The About box, from the main window's system menu.
void ShowAboutBox(CWnd* parent);
// Appends a separator and the About entry (string resource 101) to a window's system menu;
// nothing when the string is missing.
void AddAboutMenuEntry(HWND window);
