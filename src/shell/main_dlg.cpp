#include "shell/main_dlg.h"

#include "framework/own_messages.h"

#include <windows.h>
#include <dbt.h>

#include <string>
#include <utility>

#include "controls/skin_picture.h"
#include "controls/tray_menu.h"
#include "device/hook_library.h"
#include "dialogs/msg_box.h"
#include "dialogs/skin_text.h"
#include "dialogs/support_dlg.h"
#include "framework/app.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "layout/resource_ids.h"
#include "model/key_codes.h"
#include "session/app_state.h"
#include "shell/hint_button.h"
#include "shell/modal_loops.h"
#include "shell/shell_ids.h"
#include "shell/shell_rules.h"

namespace {

constexpr UINT_PTR kHidRetryTimer = 20;
constexpr UINT_PTR kTrayIconTimer = 21;
constexpr UINT kTrayIconRetryMilliseconds = 3000;
// A close that finds nested loops comes back until they have returned; a loop that will not
// end does not keep the program up for ever.
constexpr int kMostCloseDeferrals = 50;
// Posted to itself at the end of the dialog's initialisation: build the keyboard page.
constexpr UINT kMessageBuildPages = WM_APP + 1;
// Interface class of USB devices.
constexpr GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

const std::wstring& Text(StringId id) { return reinterpret_cast<const std::wstring&>(GetText(id)); }

std::wstring ProgramFile(const char* relative) {
  const std::u16string& folder = TheAppState().programFolder;
  std::wstring path(folder.begin(), folder.end());
  for (const char* c = relative; *c != 0; ++c) path.push_back(static_cast<wchar_t>(*c));
  return path;
}

void PostToWindowTitled(const wchar_t* title, UINT message) {
  if (HWND window = ::FindWindowW(nullptr, title)) ::PostMessageW(window, message, 0, 0);
}

// The main window, while Ctrl+Tab switches its tabs (one per process).
CTavixZ91KbConfigDlg* g_tabbedWindow = nullptr;
HHOOK g_tabKeysHook = nullptr;

// The dialog manager would take Ctrl+Tab for Tab: it is looked at first, before the dialog
// manager, and switches the tab when it is meant for the main window's controls.
LRESULT CALLBACK WatchTabKeys(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && lParam != 0 && g_tabbedWindow != nullptr) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        g_tabbedWindow->SwitchTabFromKeys(message->hwnd, (::GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
      return 1;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void CTabButton::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (m_hWnd != nullptr) Invalidate(false);
}

void CTabButton::DrawItem(DRAWITEMSTRUCT* item) {
  CIrrButton::DrawItem(item);
  if (caption_.empty()) return;
  RECT client = GetClientRect();
  const CDpiScale scale = GetScale();
  client.left += scale(kMainTabCaptionInset);
  client.right -= scale(kMainTabCaptionInset);
  ::SetBkMode(item->hDC, TRANSPARENT);
  const bool lit = m_selected != 0 || m_hover != 0;
  ::SetTextColor(item->hDC, m_selected != 0 ? RGB(255, 255, 255) : lit ? RGB(214, 226, 238) : RGB(138, 150, 164));
  CFont font(scale.MakeFont(m_selected != 0 ? kMainTabSelectedFont : kMainTabFont));
  CSelectObject select(item->hDC, font);
  ::DrawTextW(item->hDC, caption_.c_str(), -1, &client, kMainTabCaptionFlags);
}

CTavixZ91KbConfigDlg::CTavixZ91KbConfigDlg() : CDialog(IDD_MAIN_WINDOW) {}

CTavixZ91KbConfigDlg::~CTavixZ91KbConfigDlg() {
  if (g_tabbedWindow == this) g_tabbedWindow = nullptr;
}

bool CTavixZ91KbConfigDlg::OnInitDialog() {
  AddAboutMenuEntry(m_hWnd);
  programIcon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconResource));
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(programIcon_));
  SetWindowText(kMainWindowTitle);
  SetMessageBoxOwner(m_hWnd);

  AppState& state = TheAppState();
  state.factoryKeyMap = BuildFactoryKeyMap();
  if (state.profileStore != nullptr) LoadStartupData(state, *state.profileStore);
  LoadStartupLanguage(state.programFolder);

  icon_.cbSize = sizeof icon_;
  icon_.hWnd = m_hWnd;
  icon_.uID = kProgramIconResource;
  icon_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  icon_.uCallbackMessage = kMessageTrayIcon;
  icon_.hIcon = programIcon_;
  wcsncpy(icon_.szTip, kMainWindowTitle, std::size(icon_.szTip) - 1);
  taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  AddTrayIcon();

  // Programs of lower integrity may send these, the shell's broadcast among them.
  for (UINT message : {kMessageHide, kMessageShow, static_cast<UINT>(WM_CLOSE), taskbarCreated_}) {
    if (message != 0) ::ChangeWindowMessageFilterEx(m_hWnd, message, MSGFLT_ALLOW, nullptr);
  }
  // The icon is up; the window's own pictures and controls and the pages follow as the
  // first message of the loop, before anything the user or another program sends can be
  // handled.
  PostMessage(kMessageBuildPages);
  return true;
}

void CTavixZ91KbConfigDlg::AddTrayIcon() {
  // An icon the shell still holds counts as added.
  if (::Shell_NotifyIconW(NIM_ADD, &icon_) || ::Shell_NotifyIconW(NIM_MODIFY, &icon_)) {
    KillTimer(kTrayIconTimer);
    return;
  }
  // At log-on the program may start before the shell's notification area.
  SetTimer(kTrayIconTimer, kTrayIconRetryMilliseconds);
}

void CTavixZ91KbConfigDlg::BuildPages() {
  if (keyboard_.m_hWnd != nullptr || shutDown_) return;
  // The pages and everything they open draw with GDI+; nothing before them needs it.
  StartGdiplus();
  CreateControls();
  keyboard_.CreatePage(this);
  keyboard_.ShowWindow(SW_SHOWNA);

  deviceRemoved_ = false;
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kUsbDeviceInterface;
  deviceNotification_ = ::RegisterDeviceNotificationW(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  StartUpdater();
}

void CTavixZ91KbConfigDlg::LoadSkins() {
  const std::u16string& folder = TheAppState().programFolder;
  const std::wstring programFolder(folder.begin(), folder.end());
  const CDpiScale scale = GetScale();
  LoadSkinPictures(programFolder, kMainWindowSkins, scale, normal_, down_, over_, width_, height_);
  if (width_ == 0) {
    width_ = scale(kMainWindowSize.width);
    height_ = scale(kMainWindowSize.height);
  }
}

void CTavixZ91KbConfigDlg::CreateControls() {
  LoadSkins();
  const int x = (::GetSystemMetrics(SM_CXFULLSCREEN) - width_) / 2;
  const int y = (::GetSystemMetrics(SM_CYFULLSCREEN) - height_) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);

  const CDpiScale scale = GetScale();
  hide_.Create(scale.ToRECT(kMainHideButton), this, 1801);
  minimise_.Create(scale.ToRECT(kMainMinimiseButton), this, 1802);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    CRgn region(scale.CreateRegion(kMainTabs[i]));
    tabs_[i].CreateFromRegion(region, this);
    tabs_[i].SetAccessibleKind(AccessibleKind::PageTab);
    tabs_[i].SetAccessibleNameId(kMainTabCaptions[i]);
  }
  hide_.SetAccessibleNameId(StringId::str_acc_hide);
  minimise_.SetAccessibleNameId(StringId::str_acc_minimise);
  if (g_tabKeysHook == nullptr) {
    g_tabKeysHook = ::SetWindowsHookExW(WH_MSGFILTER, WatchTabKeys, nullptr, ::GetCurrentThreadId());
  }
  g_tabbedWindow = this;
  CutControlSkins();
  tabs_[kKeyboardTab].m_selected = 1;
  CaptionTabs();
}

void CTavixZ91KbConfigDlg::CutControlSkins() {
  const CDpiScale scale = GetScale();
  for (auto [button, place] : {std::pair{&hide_, kMainHideButton}, std::pair{&minimise_, kMainMinimiseButton}}) {
    const Rect r = scale(place);
    button->SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
  }
  for (CTabButton& tab : tabs_) tab.CutSkins(normal_, over_, down_);
  // The buttons keep their own parts; only the background is painted from here on, and
  // only while the window is shown (it starts hidden).
  over_.DeleteObject();
  down_.DeleteObject();
  if (!IsWindowVisible()) normal_.DeleteObject();
}

void CTavixZ91KbConfigDlg::OnScaleChanged() {
  LoadSkins();
  const CDpiScale scale = GetScale();
  hide_.MoveWindow(scale.ToRECT(kMainHideButton), false);
  minimise_.MoveWindow(scale.ToRECT(kMainMinimiseButton), false);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    CRgn region(scale.CreateRegion(kMainTabs[i]));
    tabs_[i].Reshape(region);
  }
  CutControlSkins();
  Invalidate(false);
}

void CTavixZ91KbConfigDlg::CaptionTabs() {
  for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i].SetCaption(Text(kMainTabCaptions[i]));
}

void CTavixZ91KbConfigDlg::StartUpdater() {
  const std::wstring updater = ProgramFile("\\tavix_update\\TavixUpdate.exe");
  // The updater is optional: its absence is not the user's concern.
  if (::GetFileAttributesW(updater.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"open";
  execute.lpFile = updater.c_str();
  execute.nShow = SW_SHOWNORMAL;
  ::ShellExecuteExW(&execute);
}

void CTavixZ91KbConfigDlg::ShowFromTray() {
  BuildPages();
  if (keyboard_.DeviceRemoved()) {
    ShowMessageBox(Text(StringId::str_device_prompt).c_str());
    return;
  }
  shownOnce_ = true;
  if (!normal_) {
    const std::u16string& folder = TheAppState().programFolder;
    int width = 0, height = 0;
    LoadSkinPicture(std::wstring(folder.begin(), folder.end()), kMainWindowSkins.normal, GetScale(), normal_, width,
                    height);
  }
  ShowWindow(IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(m_hWnd);
}

void CTavixZ91KbConfigDlg::HideWindow(int command) {
  ShowWindow(command);
  keyboard_.StopRecording();
  // Back in the notification area the window paints nothing: its background can go
  // until the next show. A minimised window keeps it, it comes back without a show.
  if (command == SW_HIDE) normal_.DeleteObject();
}

void CTavixZ91KbConfigDlg::SelectTab(MainTab tab) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const int selected = static_cast<int>(i) == tab ? 1 : 0;
    if (tabs_[i].m_selected == selected) continue;
    tabs_[i].m_selected = selected;
    tabs_[i].Invalidate(false);
  }
  keyboard_.ShowTab(tab);
}

bool CTavixZ91KbConfigDlg::SwitchTabFromKeys(HWND target, bool backwards) {
  // Only keys typed into this window's own controls while nothing modal is open over it.
  if (target == nullptr || (target != m_hWnd && !::IsChild(m_hWnd, target)) || !::IsWindowEnabled(m_hWnd) ||
      keyboard_.m_hWnd == nullptr) {
    return false;
  }
  const int count = static_cast<int>(kMainTabCount);
  const int next = (static_cast<int>(keyboard_.CurrentTab()) + (backwards ? count - 1 : 1)) % count;
  SelectTab(static_cast<MainTab>(next));
  // The focus goes to the chosen tab, as in a tab control: Tab then enters its page.
  ::SetFocus(tabs_[static_cast<std::size_t>(next)].m_hWnd);
  return true;
}

void CTavixZ91KbConfigDlg::TrackTrayMenu() {
  ::SetForegroundWindow(m_hWnd);
  TrayMenuItem configuration{kTrayConfigurationIconResource, kTrayConfigurationIconResource,
                             Text(kTrayMenuCaptions[kTrayConfigurationEntry])};
  TrayMenuItem exit{kTrayExitIconResource, kTrayExitIconResource, Text(kTrayMenuCaptions[kTrayExitEntry])};
  CTavixMenu menu;
  menu.m_scale = GetScale();
  if (!menu.CreatePopupMenu()) return;
  menu.AppendItem(kCommandConfiguration, &configuration);
  menu.AppendItem(kCommandExit, &exit);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_LEFTALIGN, cursor.x, cursor.y, this);
  // Lets the menu close when the user clicks elsewhere next time.
  PostMessage(WM_NULL);
  menu.DestroyMenu();
}

void CTavixZ91KbConfigDlg::ExitProgram() {
  // The key setting dialog, message boxes, the About box, file dialogs, the tray menu.
  EndModalLoops(m_hWnd);
  PostMessage(WM_CLOSE);
  TheHookLibrary().RemoveHook();
}

void CTavixZ91KbConfigDlg::OnDeviceChange(WPARAM event, LPARAM data) {
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return;
  // The system copies the record for a sender in another process, as long as its size says.
  const auto name = DeviceInterfaceName(reinterpret_cast<const unsigned char*>(data));
  if (!name || !IsKeyboardInterfaceName(*name)) return;
  PostOwnMessage(m_hWnd, kMessageDeviceAction, event == DBT_DEVICEARRIVAL ? 1 : 0);
}

void CTavixZ91KbConfigDlg::OnKeyboardArrivedOrRemoved(bool arrived) {
  if (arrived) {
    keyboard_.SetDeviceRemoved(false);
    deviceRemoved_ = false;
    ::Sleep(200);
    if (!keyboard_.OpenHidHandle()) SetTimer(kHidRetryTimer, 500);
  } else {
    keyboard_.SetDeviceRemoved(true);
    deviceRemoved_ = true;
    ExitProgram();
  }
}

void CTavixZ91KbConfigDlg::OnHidRetryTimer() {
  if (keyboard_.OpenHidHandle()) {
    hidRetries_ = 0;
    KillTimer(kHidRetryTimer);
    return;
  }
  if (++hidRetries_ > 40) {
    KillTimer(kHidRetryTimer);
    ShowMessageBox(L"Program initialize device error");
  }
}

bool CTavixZ91KbConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (lParam == 0) {
    if (id == kCommandConfiguration) {
      ShowFromTray();
      return true;
    }
    if (id == kCommandExit) {
      ExitProgram();
      return true;
    }
    return false;
  }
  if (HIWORD(wParam) != BN_CLICKED) return false;
  const HWND control = reinterpret_cast<HWND>(lParam);
  if (control == hide_.m_hWnd) {
    HideWindow(SW_HIDE);
    return true;
  }
  if (control == minimise_.m_hWnd) {
    HideWindow(SW_MINIMIZE);
    return true;
  }
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (control != tabs_[i].m_hWnd) continue;
    SelectTab(static_cast<MainTab>(i));
    return true;
  }
  return false;
}

void CTavixZ91KbConfigDlg::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (g_tabbedWindow == this) g_tabbedWindow = nullptr;
  if (g_tabKeysHook != nullptr) ::UnhookWindowsHookEx(g_tabKeysHook);
  g_tabKeysHook = nullptr;
  for (const wchar_t* title : {L"TavixZ91KbMacroManager", L"TavixZ91KbAdvanceDlg", L"TavixZ91KbMacrosetDlg",
                               L"TavixZ91KbSingleCombDlg"})
    PostToWindowTitled(title, WM_CLOSE);
  PostToWindowTitled(L"TavixZ91KbConfig", WM_DESTROY);
  if (deviceNotification_ != nullptr) ::UnregisterDeviceNotification(deviceNotification_);
  deviceNotification_ = nullptr;
  if (keyboard_.m_hWnd != nullptr) keyboard_.DestroyWindow();
  KillTimer(kHidRetryTimer);
  KillTimer(kTrayIconTimer);
  ::Shell_NotifyIconW(NIM_DELETE, &icon_);
  EndDialog(IDCANCEL);
}

void CTavixZ91KbConfigDlg::Paint() {
  CPaintDC dc(m_hWnd);
  PaintPicture(dc, normal_);
}

LRESULT CTavixZ91KbConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == taskbarCreated_ && message != 0) {
    // The shell was restarted: its notification area starts empty.
    if (!shutDown_) AddTrayIcon();
    return 0;
  }
  switch (message) {
    case kMessageBuildPages:
      BuildPages();
      return 0;
    case kMessageTrayIcon:
      if (lParam == WM_LBUTTONDBLCLK || lParam == WM_RBUTTONDOWN) PostOwnMessage(m_hWnd, kMessageTrayAction, lParam);
      return 0;
    case kMessageTrayAction:
      if (wParam == WM_LBUTTONDBLCLK) ShowFromTray();
      else if (wParam == WM_RBUTTONDOWN) TrackTrayMenu();
      return 0;
    case kMessageDeviceAction:
      OnKeyboardArrivedOrRemoved(wParam == 1);
      return 0;
    case kMessageExit:
      ExitProgram();
      return 1;
    case kMessageHide:
      HideWindow(SW_HIDE);
      return 0;
    case kMessageShow:
      ShowFromTray();
      return 0;
    case kMessageHint:
      // Any program can post this: only a button of this window's tree is passed on.
      if (keyboard_.m_hWnd != nullptr && FindHintButton(m_hWnd, wParam) != nullptr)
        keyboard_.SendMessage(kMessageChildHint, wParam, lParam);
      return 0;
    case kMessageLanguageChanged:
      CaptionTabs();
      if (keyboard_.m_hWnd != nullptr) keyboard_.ApplyLanguage();
      return 0;
    case WM_DEVICECHANGE:
      OnDeviceChange(wParam, lParam);
      return TRUE;
    case WM_TIMER:
      if (wParam == kHidRetryTimer) OnHidRetryTimer();
      else if (wParam == kTrayIconTimer && !shutDown_) AddTrayIcon();
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == kAboutCommand) {
        ShowAboutBox(this);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      BeginDragMove(m_hWnd, lParam);
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Hidden until the user asks: the dialog loop shows its window on its own.
      if (!shownOnce_) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
      break;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_CLOSE:
      // Under a nested loop (a dialog, a menu) the pages must stay until it has returned:
      // end the loops and close again from the main loop.
      if (!shutDown_ && EndModalLoops(m_hWnd) > 0 && closeDeferrals_ < kMostCloseDeferrals) {
        ++closeDeferrals_;
        PostMessage(WM_CLOSE);
        return 0;
      }
      ShutDown();
      return 0;
    case WM_ENABLE:
      // A modal window of the program disables this window while it is open; profile
      // changes wait for it.
      // The window's own state counts, not the message's word: anybody can send one.
      if (keyboard_.m_hWnd != nullptr) keyboard_.OnModalState(!::IsWindowEnabled(m_hWnd));
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
