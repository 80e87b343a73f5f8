#pragma once

#include <array>
#include <string>

#include "controls/bitmap_button.h"
#include "controls/region_button.h"
#include "framework/dialog.h"
#include "framework/gdi.h"
#include "layout/main_window_layout.h"
#include "shell/keyboard_dlg.h"

#include <shellapi.h>

inline constexpr wchar_t kMainWindowTitle[] = L"Tavix Z38 Keybord Driver Program";
inline constexpr UINT kMessageTrayIcon = 0x600;
inline constexpr UINT kMessageExit = 0x700;
inline constexpr UINT kMessageHide = 0x706;
inline constexpr UINT kMessageShow = 0x707;
// The work a tray notification or a device change asks for, done from the window's queue:
// whatever it changes is then changed by this thread alone, never inside another
// program's message. wParam: the tray notification, or 1 for an arrival and 0 for a removal.
inline constexpr UINT kMessageTrayAction = 0x60A;
inline constexpr UINT kMessageDeviceAction = 0x60B;
inline constexpr UINT kCommandConfiguration = 0x6000;
inline constexpr UINT kCommandExit = 0x6001;

// A page tab: a region button that writes its caption over its picture.
class CTabButton : public CIrrButton {
 public:
  void SetCaption(const std::wstring& caption);

 protected:
  void DrawItem(DRAWITEMSTRUCT* item) override;

 private:
  std::wstring caption_;
};

// The program's only top-level window: skinned, borderless, living in the notification
// area. It starts hidden and shows itself only when the user asks for it.
class CTavixZ91KbConfigDlg : public CDialog {
 public:
  CTavixZ91KbConfigDlg();
  ~CTavixZ91KbConfigDlg() override;

  CKeyboardDlg& KeyboardPage() { return keyboard_; }
  bool ShownOnce() const { return shownOnce_; }
  // The double click on the icon, a second start, 0x707 and the tray's configuration item.
  void ShowFromTray();
  // The tray's exit item, 0x700 and the keyboard's removal.
  void ExitProgram();
  // Ctrl+Tab (Ctrl+Shift+Tab backwards) typed into a control of this window: the next tab.
  // False when the keys were not meant for this window (a dialog over it, another window).
  bool SwitchTabFromKeys(HWND target, bool backwards);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enter does nothing and Esc hides the window, as the hide button does: the window is
  // the program, which ends only through its exit command.
  void OnOK() override {}
  void OnCancel() override { HideWindow(SW_HIDE); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsOwnMessage(UINT message) const override {
    return message == kMessageTrayAction || message == kMessageDeviceAction;
  }
  // The tray menu's commands: anybody may post them, their job is to show or end the program.
  bool TakesMenuCommands() const override { return true; }

 private:
  void OnScaleChanged() override;
  // The window's pictures at its scale; the size of the window is the picture's.
  void LoadSkins();
  // The window's size and place from its background picture, its buttons and tabs.
  void CreateControls();
  // The buttons take their parts of the pictures; the hover and pressed pictures go.
  void CutControlSkins();
  // The window's controls, the keyboard page with its child pages, the device
  // notification and the updater.
  void BuildPages();
  void SelectTab(MainTab tab);
  void CaptionTabs();
  void HideWindow(int command);
  void TrackTrayMenu();
  // Adds the notification-area icon; while the shell refuses it, asks again on a timer.
  void AddTrayIcon();
  void OnDeviceChange(WPARAM event, LPARAM data);
  void OnKeyboardArrivedOrRemoved(bool arrived);
  void OnHidRetryTimer();
  void StartUpdater();
  void ShutDown();
  void Paint();

  CBitmap normal_, down_, over_;
  int width_ = 0, height_ = 0;
  CGDIBitmapBtn hide_, minimise_;
  std::array<CTabButton, kMainTabCount> tabs_;
  CKeyboardDlg keyboard_;
  NOTIFYICONDATAW icon_{};
  HICON programIcon_ = nullptr;
  HDEVNOTIFY deviceNotification_ = nullptr;
  bool shownOnce_ = false;
  bool deviceRemoved_ = false;
  int hidRetries_ = 0;
  // Broadcast by the shell when its notification area is (re)made.
  UINT taskbarCreated_ = 0;
  // How often a close waited for nested loops to return.
  int closeDeferrals_ = 0;
  bool shutDown_ = false;
};
