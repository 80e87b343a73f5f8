#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "controls/bitmap_button.h"
#include "controls/region_button.h"
#include "device/apply_worker.h"
#include "device/usb_driver.h"
#include "dialogs/support_dlg.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "layout/keyboard_page_layout.h"
#include "layout/main_window_layout.h"
#include "lighting/light_set_dlg.h"
#include "macros/macro_dlg.h"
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
  void SetDeviceRemoved(bool removed) { deviceRemoved_ = removed; }
  bool DeviceRemoved() const { return deviceRemoved_; }
  bool OpenHidHandle() { return driver_.OpenHidHandle(); }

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
  void OnKeyClicked(int position);
  void OnProgramLinkClicked();
  void OnLinkedProgramClicked();
  void OnLanguageClicked();
  void OnLanguageChosen(WPARAM wParam, LPARAM lParam);
  void OnApplyResult(bool written, WPARAM transferId);
  // Shows what the sequence changed and starts the transfer it asks for.
  void FollowSequence(std::optional<TransferOrder> order);
  void StartTransfer(const TransferOrder& order);
  // Waits for a running worker (exit): the keyboard ends with one whole profile.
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
  std::array<CGDIBitmapBtn, kKeyButtons.size()> keys_;
  std::array<CIrrButton, kGKeyButtons.size()> gKeys_;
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
  CUSBDriver driver_;
  PreciseSleeper sleeper_;
  HANDLE mutex_ = nullptr;
  MacroSlotTable slots_{};
  std::atomic<bool> deviceRemoved_{false};
  std::unique_ptr<ProfileSequence> sequence_;
  // The worker of the transfer under way (or the last one, until the next starts).
  HANDLE worker_ = nullptr;
  uint32_t workerTransfer_ = 0;
  // Program links switch when the program in front changes, so a refused switch is tried once.
  std::wstring lastForeground_;
  HWINEVENTHOOK foregroundHook_ = nullptr;
  // The window in front at the last tick of the foreground watch.
  HWND watchedForeground_ = nullptr;

  MainTab tab_ = kKeyboardTab;
  int channelRetries_ = 0;
  bool destroyed_ = false;
};
