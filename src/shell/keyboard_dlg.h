#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "controls/bitmap_button.h"
#include "controls/region_button.h"
#include "shell/apply_runner.h"
#include "shell/picture_key.h"
#include "dialogs/support_dlg.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "layout/keyboard_page_layout.h"
#include "layout/main_window_layout.h"
#include "lighting/light_set_dlg.h"
#include "macro_page/macro_dlg.h"
#include "session/key_assignment.h"
#include "session/profile_sequence.h"
#include "shell/user_launcher.h"

inline constexpr UINT kMessageLanguageChanged = 0x709;  // keyboard page to the main window

// The keyboard page: the keyboard picture with a button per programmable key, the profile
// buttons, apply, the program link, the profile text, the language picker and the status
// line. It owns the device channel and the apply lock and hosts the other three pages.
class CKeyboardDlg : public CDialog {
 public:
  CKeyboardDlg();
  ~CKeyboardDlg() override;

  bool CreatePage(CWnd* mainWindow);

  // What the main window's tabs do.
  void ShowTab(MainTab tab);
  // The lighting, macro and support pages are built the first time their tab is shown.
  void EnsurePage(MainTab tab);
  MainTab CurrentTab() const { return tab_; }
  void StopRecording() { macro_.StopRecording(); }
  void Refresh();
  // Texts of the current language (after a language switch).
  void ApplyLanguage();
  void SetDeviceRemoved(bool removed) {
    if (runner_) runner_->SetDeviceRemoved(removed);
  }
  bool DeviceRemoved() const { return runner_ && runner_->DeviceRemoved(); }
  bool OpenHidHandle() { return runner_ && runner_->Driver().OpenHidHandle(); }

  // Gives the key at `position` the function a key setting dialog returned.
  AssignOutcome AssignFunction(int position, uint32_t code, std::u16string_view text);

  // What the apply button does: writes the profile on screen into the keyboard, or waits
  // for the transfer under way.
  void RequestApply();
  // The main window was disabled by a modal window (or enabled again when it closed).
  void OnModalState(bool open);
  ProfileSequence& Sequence() { return *sequence_; }

  // Controls, for the tests and the main window.
  CGDIBitmapBtn& KeyButton(std::size_t index) { return keys_[index]; }
  CIrrButton& ProfileButton(std::size_t index) { return profiles_[index]; }
  CIrrButton& ApplyButton() { return apply_; }
  CGDIBitmapBtn& StatusLine() { return status_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The requests other windows and threads of this process post here; the same message
  // from anywhere else changes nothing.
  bool IsOwnMessage(UINT message) const override;

 private:
  void OnScaleChanged() override;
  // The page's pictures at its scale; the page takes the picture's size and outline.
  void LoadSkins();
  void PlacePage();
  void CreateControls();
  // Places every control at the page's scale and gives it its part of the pictures.
  void LayOutControls();
  void LoadLanguagePicture(int index);
  void ShowHint(CWnd* button, bool show);
  void SelectProfile(int profile);
  void MarkProfile(int profile);
  void UpdateKeyButton(CWnd& button, int position);
  void UpdateKeyButtons(int position);
  // The keys of the picture in the navigation's order: key buttons, then G keys.
  CWnd& PictureKey(std::size_t index);
  // The arrow keys on the picture: the focus goes to the neighbouring key.
  void MoveKeyFocus(std::size_t from, Arrow arrow);
  // Only one key of the picture is a tab stop: the one last focused, so that Tab enters the
  // picture where the user left it and leaves it with the next Tab.
  void SetKeyTabStop(std::size_t index);
  // Names for screen readers of the controls that show no caption, in the current language.
  void NameControls();
  void NameLinkedProgram(const std::wstring& program);
  void OnKeyClicked(int position);
  void OnProgramLinkClicked();
  void OnLinkedProgramClicked();
  void OnLanguageClicked();
  void OnLanguageChosen(WPARAM wParam, LPARAM lParam);
  void OnApplyResult(bool written, WPARAM transferId);
  // Shows what the sequence changed (it starts its transfers itself), tells of transfers
  // that could not start, and has waiting requests run from the message loop.
  void FollowSequence();
  // "Setting Error", held as a modal window by the sequence until it is closed.
  void ShowRefused();
  // Waits a bounded time for a running worker (exit): the keyboard ends with one whole
  // profile, or its content is recorded as unknown.
  void FinishWorker();
  void OnRestoreProfile();
  void OnProgramFunction(uint32_t eventWord);
  // The timer's tick (null: the window in front now) or the hook's report of `foreground`.
  void OnProgramLinkTimer(HWND foreground = nullptr);
  // Until the foreground hook is seen to work: a switch as soon as the window in front changes.
  void OnForegroundWatchTimer();
  void OnChannelRetryTimer();
  void Paint();
  void Destroy();

  CBitmap normal_, down_, over_;
  int width_ = 0, height_ = 0;
  std::array<CPictureKey<CGDIBitmapBtn>, kKeyButtons.size()> keys_;
  std::array<CPictureKey<CIrrButton>, kGKeyButtons.size()> gKeys_;
  std::size_t keyTabStop_ = 0;
  std::array<CIrrButton, kProfileCount> profiles_;
  CIrrButton apply_;
  CGDIBitmapBtn programLink_, linkedProgram_, language_, status_;
  CStatic languagePicture_;
  CBitmap flag_;
  CEdit profileText_;
  CBrush brush_;
  CFont profileFont_;

  CLightSetDlg lighting_;
  CMacroDlg macro_;
  CDlgSupport support_;

  CUserLauncher launcher_;
  // The device channel and the transfers; kept for the rest of the process when the
  // program ends while a worker still writes through it.
  std::unique_ptr<CApplyRunner> runner_ = std::make_unique<CApplyRunner>(this);
  std::unique_ptr<ProfileSequence> sequence_;
  HWINEVENTHOOK foregroundHook_ = nullptr;
  // The window in front at the last tick of the foreground watch.
  HWND watchedForeground_ = nullptr;

  MainTab tab_ = kKeyboardTab;
  int channelRetries_ = 0;
  bool destroyed_ = false;
};
