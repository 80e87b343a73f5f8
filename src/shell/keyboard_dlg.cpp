#include "shell/keyboard_dlg.h"

#include <windows.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <string>
#include <utility>

#include "controls/popup.h"
#include "controls/skin_picture.h"
#include "device/apply_worker_win32.h"
#include "device/hook_library.h"
#include "dialogs/language_list.h"
#include "dialogs/msg_box.h"
#include "dialogs/progress_dlg.h"
#include "dialogs/setting_dlg.h"
#include "dialogs/skin_text.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"
#include "layout/dialog_layout.h"
#include "layout/resource_ids.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"
#include "model/profile_store.h"
#include "session/app_state.h"
#include "shell/foreground_program.h"
#include "shell/key_names.h"
#include "shell/hint_button.h"
#include "shell/shell_ids.h"
#include "shell/program_functions.h"
#include "shell/shell_rules.h"
#include "framework/own_messages.h"

namespace {

constexpr UINT_PTR kProgramLinkTimer = 18;
constexpr UINT_PTR kChannelRetryTimer = 19;
// Watches the foreground window until the foreground hook has shown that it is delivered:
// some systems never call it for other programs' windows, and timer 18 alone would leave a
// linked program waiting up to 1.3 s for its profile.
constexpr UINT_PTR kForegroundWatchTimer = 22;
constexpr UINT kForegroundWatchMilliseconds = 40;
constexpr UINT kMessageLanguageList = 0x401;
constexpr UINT kMessageResumeSequence = 0x808;  // to itself: run the requests that waited
constexpr UINT kMessageForegroundChanged = 0x809;  // from the foreground hook to the page

// The page that foreground changes are reported to (one keyboard page per process).
HWND g_foregroundListener = nullptr;
// Set by the first call of the foreground hook: from then on the hook reports every change.
bool g_foregroundHookDelivers = false;

void CALLBACK OnForegroundEvent(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
  g_foregroundHookDelivers = true;
  // The window that came to the front travels with the message: by the time the page reads
  // the foreground itself, activation may not have finished. Only this hook's own report
  // is taken (the page declares the message its own).
  if (g_foregroundListener != nullptr && window != nullptr) {
    PostOwnMessage(g_foregroundListener, kMessageForegroundChanged, reinterpret_cast<WPARAM>(window), 0);
  }
}
constexpr UINT kMessageEvent = CUSBDriver::kEventMessage;
constexpr COLORREF kFieldTextColour = 0x00696358;
constexpr COLORREF kFieldBackColour = 0x00050505;
constexpr int kKeyButtonIdBase = 2000;

const std::wstring& Text(StringId id) {
  // Texts are UTF-16 in the core; wchar_t has the same width on Windows.
  return reinterpret_cast<const std::wstring&>(GetText(id));
}

std::u16string MacroName(uint32_t id) {
  MacroStore* store = TheAppState().macroStore;
  if (store == nullptr) return {};
  const auto record = store->Read(id);
  if (!record) return {};
  return MacroRecordView(*record).Name();
}

}  // namespace

CKeyboardDlg::CKeyboardDlg() : CDialog(IDD_KEYBOARD_PAGE) {}

CKeyboardDlg::~CKeyboardDlg() { Destroy(); }

bool CKeyboardDlg::CreatePage(CWnd* mainWindow) {
  if (!Create(mainWindow)) return false;
  PlacePage();
  return true;
}

void CKeyboardDlg::LoadSkins() {
  const std::wstring folder = ToWideString(TheAppState().programFolder);
  const CDpiScale scale = GetScale();
  LoadSkinPictures(folder, kKeyboardPageSkins, scale, normal_, down_, over_, width_, height_);
  if (width_ == 0) {
    width_ = scale(kKeyboardPageSize.width);
    height_ = scale(kKeyboardPageSize.height);
  }
}

void CKeyboardDlg::PlacePage() {
  const Point origin = GetScale()(kKeyboardPageOrigin);
  ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
  if (HRGN outline = BitmapToRegion(normal_)) ::SetWindowRgn(m_hWnd, outline, TRUE);
}

void CKeyboardDlg::OnScaleChanged() {
  LoadSkins();
  PlacePage();
  LayOutControls();
  Invalidate(false);
}

bool CKeyboardDlg::OnInitDialog() {
  SetWindowText(L"TavixZ77KeyboardConfig");
  AppState& state = TheAppState();
  brush_.Attach(::CreateSolidBrush(kFieldBackColour));
  LoadSkins();

  int stored = state.CurrentProfile();
  if (state.profileStore != nullptr) state.profileStore->ReadCurrentProfile(stored);
  CUSBDriver& driver = runner_->Driver();
  driver.StartEventReader(m_hWnd);
  driver.OpenHidHandle();
  if (!driver.OpenChannel()) SetTimer(kChannelRetryTimer, 500);
  if (driver.IsOpen()) {
    driver.SendStartupQuery();
    driver.SendStartupCode(0);
  }
  runner_->beforeProgress = [this] {
    MarkProfile(TheAppState().CurrentProfile());
    lighting_.Sync();
    Refresh();
  };
  sequence_ = std::make_unique<ProfileSequence>(state, *runner_);
  state.sequence = sequence_.get();
  sequence_->Start(stored);
  // A keyboard left with unknown content by the last run gets the stored profile first.
  if (driver.IsOpen()) (void)sequence_->RestoreKeyboard();
  // A linked profile switches in as its program comes to the front; the timer catches
  // anything the hook missed.
  g_foregroundListener = m_hWnd;
  foregroundHook_ = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnForegroundEvent, 0,
                                      0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  SetTimer(kProgramLinkTimer, 1300);
  if (!g_foregroundHookDelivers) {
    watchedForeground_ = ::GetForegroundWindow();
    SetTimer(kForegroundWatchTimer, kForegroundWatchMilliseconds);
  }

  CreateControls();
  MarkProfile(state.CurrentProfile());
  ApplyLanguage();  // captions, hints and the first refresh
  lighting_.Sync();
  return false;
}

void CKeyboardDlg::CreateControls() {
  // Made at their places; LayOutControls gives them their pictures.
  const CDpiScale scale = GetScale();
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i)
    keys_[i].Create(scale.ToRECT(kKeyButtons[i].rect), this, static_cast<UINT>(kKeyButtonIdBase + i));
  for (std::size_t i = 0; i < kGKeyButtons.size(); ++i) {
    CRgn region(scale.CreateRegion(kGKeyButtons[i].outline));
    gKeys_[i].CreateFromRegion(region, this);
  }
  for (std::size_t i = 0; i < kNavigableKeyCount; ++i) {
    auto arrow = [this, i](Arrow direction) { MoveKeyFocus(i, direction); };
    auto focus = [this, i] { SetKeyTabStop(i); };
    if (i < keys_.size()) {
      keys_[i].onArrow = arrow;
      keys_[i].onFocus = focus;
    } else {
      gKeys_[i - keys_.size()].onArrow = arrow;
      gKeys_[i - keys_.size()].onFocus = focus;
    }
  }
  for (std::size_t i = 0; i < kProfileButtons.size(); ++i) {
    CRgn region(scale.CreateRegion(kProfileButtons[i]));
    profiles_[i].CreateFromRegion(region, this);
  }
  {
    CRgn region(scale.CreateRegion(kApplyButton));
    apply_.CreateFromRegion(region, this);
  }
  programLink_.Create(scale.ToRECT(kProgramLinkButton), this, 1901);
  programLink_.m_selectable = 1;
  linkedProgram_.Create(scale.ToRECT(kLinkedProgramButton), this, 1902);
  language_.Create(scale.ToRECT(kLanguageButton), this, 1903);
  status_.Create(scale.ToRECT(kStatusLine), this, 1904);
  status_.m_normalColour = status_.m_hoverColour = status_.m_pressedColour = RGB(196, 206, 218);
  status_.m_captionAlign = DT_LEFT;
  // Why a key's function did not run takes more than a line.
  status_.m_captionWraps = 1;
  status_.EnableWindow(false);
  status_.SetAccessibleKind(AccessibleKind::StaticText);
  programLink_.SetAccessibleKind(AccessibleKind::CheckBox);
  linkedProgram_.m_normalColour = RGB(150, 162, 176);
  linkedProgram_.m_hoverColour = linkedProgram_.m_pressedColour = RGB(230, 236, 242);

  languagePicture_.SubclassDlgItem(IDC_LANGUAGE_PICTURE, this);
  LoadLanguagePicture(CurrentLanguageIndex());

  profileText_.SubclassDlgItem(IDC_PROFILE_TEXT, this);
  profileText_.LimitText(static_cast<int>(kTextFieldUnits - 1));
  LayOutControls();
}

void CKeyboardDlg::LayOutControls() {
  const CDpiScale scale = GetScale();
  auto place = [&](CWnd& control, const Rect& at) { control.MoveWindow(scale.ToRECT(at), false); };
  auto cut = [&](CGDIBitmapBtn& button, const Rect& at) {
    const Rect r = scale(at);
    button.SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
  };
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i) {
    place(keys_[i], kKeyButtons[i].rect);
    cut(keys_[i], kKeyButtons[i].rect);
  }
  auto reshape = [&](CIrrButton& button, const Quad& outline) {
    CRgn region(scale.CreateRegion(outline));
    button.Reshape(region);
    button.CutSkins(normal_, over_, down_);
  };
  for (std::size_t i = 0; i < kGKeyButtons.size(); ++i) reshape(gKeys_[i], kGKeyButtons[i].outline);
  for (std::size_t i = 0; i < kProfileButtons.size(); ++i) reshape(profiles_[i], kProfileButtons[i]);
  reshape(apply_, kApplyButton);
  for (auto [button, at] : {std::pair{&programLink_, kProgramLinkButton}, std::pair{&linkedProgram_, kLinkedProgramButton},
                            std::pair{&language_, kLanguageButton}, std::pair{&status_, kStatusLine}}) {
    place(*button, at);
    cut(*button, at);
  }
  place(languagePicture_, kLanguagePicture);
  place(profileText_, kProfileTextEdit);
  // The stock font is a 96-DPI one; the field's font follows the page's scale.
  CFont font(scale.MakeFont(-11, FW_NORMAL, L"MS Shell Dlg"));
  ::SendMessageW(profileText_, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), TRUE);
  profileFont_ = std::move(font);
  // The buttons keep their own parts; only the background is painted from here on.
  over_.DeleteObject();
  down_.DeleteObject();
  // Giving a button its pictures makes it a tab stop again.
  SetKeyTabStop(keyTabStop_);
}

CWnd& CKeyboardDlg::PictureKey(std::size_t index) {
  if (index < keys_.size()) return keys_[index];
  return gKeys_[index - keys_.size()];
}

void CKeyboardDlg::SetKeyTabStop(std::size_t index) {
  if (index >= kNavigableKeyCount) return;
  keyTabStop_ = index;
  for (std::size_t i = 0; i < kNavigableKeyCount; ++i) {
    CWnd& key = PictureKey(i);
    if (key.m_hWnd == nullptr) continue;
    if (i == index) key.ModifyStyle(0, WS_TABSTOP);
    else key.ModifyStyle(WS_TABSTOP, 0);
  }
}

void CKeyboardDlg::MoveKeyFocus(std::size_t from, Arrow arrow) {
  const std::size_t to = ArrowNeighbour(kPictureKeyRects, from, arrow);
  if (to == from) return;
  CWnd& key = PictureKey(to);
  if (key.m_hWnd == nullptr || !key.IsWindowVisible()) return;
  // The key's focus change redraws both rings and tells screen readers of the new key.
  ::SetFocus(key.m_hWnd);
}

void CKeyboardDlg::NameControls() {
  for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i].SetAccessibleName(ToWideString(PictureKeyName(i)));
  for (std::size_t i = 0; i < gKeys_.size(); ++i)
    gKeys_[i].SetAccessibleName(ToWideString(PictureKeyName(keys_.size() + i)));
  for (std::size_t i = 0; i < profiles_.size(); ++i)
    profiles_[i].SetAccessibleName(Text(StringId::str_profile_title) + L" " + std::to_wstring(i + 1));
  apply_.SetAccessibleNameId(StringId::str_Apply);
  programLink_.SetAccessibleNameId(StringId::str_relate_program);
  language_.SetAccessibleNameId(StringId::str_acc_language);
}

void CKeyboardDlg::LoadLanguagePicture(int index) {
  HBITMAP flag = LoadLanguageFlag(index, GetScale());
  if (flag == nullptr) return;
  languagePicture_.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(flag));
  flag_.Attach(flag);  // the page keeps the picture; the previous one is freed
}

void CKeyboardDlg::ApplyLanguage() {
  for (CIrrButton& profile : profiles_) profile.SetHintText(Text(StringId::str_profile_title).c_str());
  apply_.SetHintText(Text(StringId::str_Apply).c_str());
  NameControls();
  LoadLanguagePicture(CurrentLanguageIndex());
  Refresh();
}

void CKeyboardDlg::UpdateKeyButton(CWnd& button, int position) {
  const AppState& state = TheAppState();
  const auto index = static_cast<std::size_t>(position);
  const bool changed = state.Screen().keyMap[index] != state.factoryKeyMap[index];
  // The status line tells only changed functions; a screen reader hears every key's.
  const std::wstring function =
      ToWideString(GetActionText(position, state.Screen().keyMap, state.Screen().auxiliary, MacroName));
  const std::wstring hint = changed ? function : L"";
  if (auto* key = dynamic_cast<CPictureKey<CGDIBitmapBtn>*>(&button)) {
    key->SetCheck(changed ? 1 : 0);
    key->SetToolTipText(hint.c_str(), true);
    key->SetFunctionText(function);
  } else if (auto* g = dynamic_cast<CPictureKey<CIrrButton>*>(&button)) {
    if (g->m_selected != (changed ? 1 : 0)) {
      g->m_selected = changed ? 1 : 0;
      g->Invalidate(false);
    }
    g->SetHintText(hint.c_str());
    g->SetFunctionText(function);
  }
}

void CKeyboardDlg::Refresh() {
  AppState& state = TheAppState();
  if (tab_ != kLightTab) {
    for (std::size_t i = 0; i < kKeyButtons.size(); ++i) UpdateKeyButton(keys_[i], kKeyButtons[i].position);
    for (std::size_t i = 0; i < kGKeyButtons.size(); ++i) UpdateKeyButton(gKeys_[i], kGKeyButtons[i].position);
  } else {
    lighting_.Sync();
  }
  const ProgramLink& link = state.Links()[static_cast<std::size_t>(state.CurrentProfile())];
  programLink_.SetCheck(link.linkOn != 0 ? 1 : 0);
  linkedProgram_.ShowWindow(programLink_.m_selected != 0 && tab_ != kMacroTab && tab_ != kSupportTab ? SW_SHOWNA
                                                                                                      : SW_HIDE);
  const std::wstring program = ToWideString(FileNamePart(ReadTextField(link.program)));
  linkedProgram_.SetCaption(program.c_str(), 0, 0);
  linkedProgram_.SetToolTipText(program.c_str(), true);
  NameLinkedProgram(program);
  profileText_.SetWindowText(ToWideString(ReadTextField(state.Screen().settings.profileText)).c_str());
}

void CKeyboardDlg::EnsurePage(MainTab tab) {
  CWnd* page = tab == kLightTab ? static_cast<CWnd*>(&lighting_)
               : tab == kMacroTab ? static_cast<CWnd*>(&macro_)
               : tab == kSupportTab ? static_cast<CWnd*>(&support_)
                                    : nullptr;
  if (page == nullptr || page->m_hWnd != nullptr) return;
  if (tab == kLightTab) {
    if (!lighting_.CreatePage(this)) return;
    lighting_.Sync();
  } else if (tab == kMacroTab) {
    if (!macro_.CreatePage(this)) return;
  } else {
    support_.SetLauncher(&launcher_);
    if (!support_.CreatePage(this)) return;
  }
  // Above the page's own controls, where it would be had it been built with them.
  ::SetWindowPos(page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKeyboardDlg::ShowTab(MainTab tab) {
  EnsurePage(tab);
  tab_ = tab;
  const bool keys = tab == kKeyboardTab;
  for (CGDIBitmapBtn& key : keys_) key.ShowWindow(keys ? SW_SHOWNA : SW_HIDE);
  for (CIrrButton& g : gKeys_) g.ShowWindow(keys ? SW_SHOWNA : SW_HIDE);
  for (CIrrButton& profile : profiles_) profile.ShowWindow(keys ? SW_SHOWNA : SW_HIDE);
  // The apply button is drawn on every tab's picture, so it works on every tab: a backup
  // imported on the support tab is written from there.
  apply_.ShowWindow(SW_SHOWNA);
  for (CWnd* control : {static_cast<CWnd*>(&programLink_), static_cast<CWnd*>(&profileText_)})
    control->ShowWindow(keys ? SW_SHOWNA : SW_HIDE);
  if (tab != kMacroTab) macro_.StopRecording();
  lighting_.ShowWindow(tab == kLightTab ? SW_SHOW : SW_HIDE);
  macro_.ShowWindow(tab == kMacroTab ? SW_SHOW : SW_HIDE);
  support_.ShowWindow(tab == kSupportTab ? SW_SHOW : SW_HIDE);
  Refresh();
  Invalidate(false);
}

void CKeyboardDlg::MarkProfile(int profile) {
  for (std::size_t i = 0; i < profiles_.size(); ++i) {
    const int selected = static_cast<int>(i) == profile ? 1 : 0;
    if (profiles_[i].m_selected == selected) continue;
    profiles_[i].m_selected = selected;
    profiles_[i].Invalidate(false);
  }
}

void CKeyboardDlg::SelectProfile(int profile) {
  (void)sequence_->SelectProfile(profile);
  FollowSequence();
}

void CKeyboardDlg::FollowSequence() {
  if (m_hWnd == nullptr || destroyed_ || !sequence_) return;
  MarkProfile(TheAppState().CurrentProfile());
  lighting_.Sync();
  Refresh();
  for (int unstarted = sequence_->TakeUnstarted(); unstarted > 0; --unstarted) ShowRefused();
  if (sequence_->Waiting() > 0 && !sequence_->ModalOpen()) PostOwnMessage(m_hWnd, kMessageResumeSequence);
}

void CKeyboardDlg::ShowRefused() {
  sequence_->BeginModal();
  ShowMessageBox(L"Setting Error");
  sequence_->EndModal();
}

void CKeyboardDlg::OnModalState(bool open) {
  if (!sequence_) return;
  sequence_->SetModalOpen(open);
  // What waited for the modal window runs from the message loop, not inside this call.
  if (!open && sequence_->Waiting() > 0) PostOwnMessage(m_hWnd, kMessageResumeSequence);
}

void CKeyboardDlg::ShowHint(CWnd* button, bool show) {
  if (button == nullptr) return;
  const std::wstring* hint = nullptr;
  if (auto* region = dynamic_cast<CIrrButton*>(button)) {
    hint = &region->HintText();
  } else if (auto* picture = dynamic_cast<CGDIBitmapBtn*>(button)) {
    // Picture buttons report every drawing of a marked look; only the one under the
    // pointer speaks.
    if (show && picture->m_hover == 0) return;
    hint = &picture->ToolTipText();
  }
  if (hint == nullptr || hint->empty()) return;
  status_.SetCaption(show ? hint->c_str() : L"", 0, 0);
}

AssignOutcome CKeyboardDlg::AssignFunction(int position, uint32_t code, std::u16string_view text) {
  const AssignOutcome outcome = sequence_->Assign(position, code, text);
  if (outcome == AssignOutcome::MacroLimit) ShowMessageBox(Text(StringId::str_macrolimit).c_str());
  UpdateKeyButtons(position);
  return outcome;
}

void CKeyboardDlg::OnKeyClicked(int position) {
  uint32_t code = 0;
  std::u16string text;
  if (RunKeySettingDialog(this, position, code, text)) {
    AssignFunction(position, code, text);
  } else {
    UpdateKeyButtons(position);
  }
}

void CKeyboardDlg::UpdateKeyButtons(int position) {
  for (std::size_t i = 0; i < kKeyButtons.size(); ++i)
    if (kKeyButtons[i].position == position) UpdateKeyButton(keys_[i], position);
  for (std::size_t i = 0; i < kGKeyButtons.size(); ++i)
    if (kGKeyButtons[i].position == position) UpdateKeyButton(gKeys_[i], position);
}

void CKeyboardDlg::OnProgramLinkClicked() {
  programLink_.SetCheck(programLink_.m_selected != 0 ? 0 : 1);
  sequence_->SetLink(programLink_.m_selected != 0, ToU16String(linkedProgram_.Caption()));
  linkedProgram_.ShowWindow(programLink_.m_selected != 0 ? SW_SHOWNA : SW_HIDE);
}

void CKeyboardDlg::OnLinkedProgramClicked() {
  wchar_t file[MAX_PATH] = L"*.exe";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = m_hWnd;
  dialog.lpstrFilter = L"(*.exe)\0*.exe\0\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = L"exe";
  dialog.lpstrInitialDir = L"c:\\Program Files";
  dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&dialog)) return;
  const AppState& state = TheAppState();
  const std::u16string path = ToU16String(file);
  const std::u16string name(FileNamePart(path));
  if (!name.empty() && IsProgramAlreadyLinked(state.Links(), name)) {
    ShowMessageBox(Text(StringId::str_relate_prompt).c_str());
    return;
  }
  sequence_->SetLink(state.Links()[static_cast<std::size_t>(state.CurrentProfile())].linkOn != 0, path);
  linkedProgram_.SetCaption(ToWideString(name).c_str(), 0, 0);
  linkedProgram_.SetToolTipText(ToWideString(name).c_str(), true);
  NameLinkedProgram(ToWideString(name));
}

void CKeyboardDlg::NameLinkedProgram(const std::wstring& program) {
  // The field shows the program's name once one is chosen; until then it says what it does.
  if (program.empty()) linkedProgram_.SetAccessibleNameId(StringId::str_acc_choose_program);
  else linkedProgram_.SetAccessibleName(program);
}

void CKeyboardDlg::OnLanguageClicked() {
  CloseLanguageList();
  OpenLanguageList(this, language_.GetWindowRect());
}

void CKeyboardDlg::OnLanguageChosen(WPARAM wParam, LPARAM lParam) {
  if (!IsLanguageChoice(wParam, lParam)) return;
  const int index = static_cast<int>(lParam);
  if (FindLanguage(index) == nullptr) return;
  // The flag first, then the texts and the stored index, then every caption.
  LoadLanguagePicture(index);
  SwitchLanguage(index);
  ::PostMessageW(GetParent(), kMessageLanguageChanged, 0, 0);
  ApplyLanguage();
  lighting_.ApplyLanguage();
  macro_.ApplyLanguage();
  support_.ApplyLanguage();
}

void CKeyboardDlg::RequestApply() {
  sequence_->SetProfileText(ToU16String(profileText_.GetWindowText()));
  (void)sequence_->Apply();
  FollowSequence();
}

void CKeyboardDlg::OnApplyResult(bool written, WPARAM transferId) {
  if (!sequence_) return;
  const TransferBooking booking = sequence_->Finish(static_cast<uint32_t>(transferId), written);
  if (booking == TransferBooking::Stale) return;
  // The screen shows the booked profile before anything else can happen (a box is modal).
  FollowSequence();
  if (booking == TransferBooking::Refused) {
    ShowRefused();
    FollowSequence();
  }
}

void CKeyboardDlg::FinishWorker() {
  // Bounded by the worker's own waits and the channel's time limits.
  constexpr DWORD kWorkerLimitMs = 60000;
  if (runner_->FinishAtExit(sequence_.get(), kWorkerLimitMs)) return;
  // The worker still writes through the channel and holds the lock: they stay, unclosed,
  // until the process ends; the next start writes the stored profile again.
  runner_->Driver().StopEventReader(false);
  (void)runner_.release();
}

void CKeyboardDlg::OnRestoreProfile() {
  (void)sequence_->Restore();
  FollowSequence();
}

void CKeyboardDlg::OnProgramFunction(uint32_t eventWord) {
  // The keyboard carries the profile last written, not the edits on screen: the key must
  // carry that very function there.
  const ProfileBuffers& keyboard = sequence_->Keyboard();
  const auto action = DecodeProgramFunction(eventWord, keyboard.keyMap, keyboard.auxiliary);
  if (!action || !sequence_->KeyboardKnown()) return;
  std::optional<StringId> reason;
  switch (RunProgramFunction(*action, TheAppState().programFolder, launcher_)) {
    case ProgramFunctionOutcome::NotWebAddress:
      reason = StringId::str_target_notweb;
      break;
    case ProgramFunctionOutcome::NetworkPath:
      reason = StringId::str_target_network;
      break;
    case ProgramFunctionOutcome::CaptureMissing:
      reason = StringId::str_capture_missing;
      break;
    case ProgramFunctionOutcome::Started:
    case ProgramFunctionOutcome::Failed:
      break;
  }
  if (reason) status_.SetCaption(reinterpret_cast<const wchar_t*>(GetTextOrEnglish(*reason).c_str()), 0, 0);
}

void CKeyboardDlg::OnProgramLinkTimer(HWND foreground) {
  AppState& state = TheAppState();
  if (DeviceRemoved() || !AnyLinkOn(state.Links())) return;
  const std::u16string name =
      ToU16String(ForegroundProgramName(foreground != nullptr ? foreground : ::GetForegroundWindow()));
  (void)sequence_->ForegroundChanged(name, LinkedProfileFor(state.Links(), name, sequence_->StoredProfile()));
  FollowSequence();
}

void CKeyboardDlg::OnForegroundWatchTimer() {
  if (g_foregroundHookDelivers) {
    KillTimer(kForegroundWatchTimer);
    return;
  }
  // One call a tick; the program's name is looked up only when the window in front changed.
  HWND foreground = ::GetForegroundWindow();
  if (foreground == watchedForeground_) return;
  watchedForeground_ = foreground;
  if (foreground != nullptr) OnProgramLinkTimer(foreground);
}

void CKeyboardDlg::OnChannelRetryTimer() {
  if (runner_->Driver().OpenChannel()) {
    channelRetries_ = 0;
    KillTimer(kChannelRetryTimer);
    (void)sequence_->RestoreKeyboard();
    FollowSequence();
    return;
  }
  if (++channelRetries_ > 20) {
    KillTimer(kChannelRetryTimer);
    ShowMessageBox(L"Program initialize driver error!");
  }
}

bool CKeyboardDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_CHANGE && lParam != 0 && reinterpret_cast<HWND>(lParam) == profileText_.m_hWnd) {
    // Typed text is an edit of the profile on screen: a tab or language change keeps it.
    sequence_->SetProfileText(ToU16String(profileText_.GetWindowText()));
    return true;
  }
  if (HIWORD(wParam) != BN_CLICKED || lParam == 0) return false;
  const HWND control = reinterpret_cast<HWND>(lParam);
  bool handled = true;
  if (control == programLink_.m_hWnd) {
    OnProgramLinkClicked();
  } else if (control == linkedProgram_.m_hWnd) {
    OnLinkedProgramClicked();
  } else if (control == language_.m_hWnd) {
    OnLanguageClicked();
  } else if (control == apply_.m_hWnd) {
    RequestApply();
  } else {
    handled = false;
    for (std::size_t i = 0; i < profiles_.size() && !handled; ++i) {
      if (control != profiles_[i].m_hWnd) continue;
      SelectProfile(static_cast<int>(i));
      handled = true;
    }
    for (std::size_t i = 0; i < keys_.size() && !handled; ++i) {
      if (control != keys_[i].m_hWnd) continue;
      OnKeyClicked(kKeyButtons[i].position);
      handled = true;
    }
    for (std::size_t i = 0; i < gKeys_.size() && !handled; ++i) {
      if (control != gKeys_[i].m_hWnd) continue;
      OnKeyClicked(kGKeyButtons[i].position);
      handled = true;
    }
  }
  if (handled && m_hWnd != nullptr) Invalidate(false);
  return handled;
}

bool CKeyboardDlg::IsOwnMessage(UINT message) const {
  switch (message) {
    case kMessageEvent:               // the event reader, with a word it read from the driver
    case kMessageProfileWritten:      // the transfer's worker, with its transfer and profile
    case kMessageWritingFailed:
    case kMessageForegroundChanged:   // the foreground hook, with the window it was told of
    case kMessageResumeSequence:      // this page
    case kMessageRestoreProfile:      // the support page, once the user has confirmed
    case kMessageBackupImported:      // the support page, after an import
    case kMessageLanguageList:        // the language list, or the support page's import
      return true;
    default:
      return false;
  }
}

void CKeyboardDlg::Paint() {
  CPaintDC dc(m_hWnd);
  PaintPicture(dc, normal_);
}

LRESULT CKeyboardDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kMessageEvent:
      OnProgramFunction(static_cast<uint32_t>(wParam));
      return 0;
    case kMessageProfileWritten:
      OnApplyResult(true, wParam);
      return 0;
    case kMessageWritingFailed:
      OnApplyResult(false, wParam);
      return 0;
    case kMessageForegroundChanged:
      OnProgramLinkTimer(reinterpret_cast<HWND>(wParam));
      return 0;
    case kMessageResumeSequence:
      if (!sequence_) return 0;
      (void)sequence_->Resume();
      FollowSequence();
      return 0;
    case kMessageRestoreProfile:
      OnRestoreProfile();
      return 0;
    case kMessageLanguageList:
      OnLanguageChosen(wParam, lParam);
      return 0;
    case kMessageBackupImported:
      FollowSequence();
      return 0;
    case kMessageHint:
    case kMessageChildHint:
      // Other programs can send these too: only a button window of the main window's tree
      // counts.
      if (lParam == 0 || lParam == 1) ShowHint(FindHintButton(::GetAncestor(m_hWnd, GA_ROOT), wParam), lParam == 0);
      return 0;
    case WM_TIMER:
      if (wParam == kProgramLinkTimer) OnProgramLinkTimer();
      else if (wParam == kChannelRetryTimer) OnChannelRetryTimer();
      else if (wParam == kForegroundWatchTimer) OnForegroundWatchTimer();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORMSGBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, kFieldTextColour);
      ::SetBkColor(dc, kFieldBackColour);
      return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush_));
    }
    case WM_LBUTTONDOWN: {
      // Dragging the page moves the main window.
      POINT at = PointFromLParam(lParam);
      ::MapWindowPoints(m_hWnd, GetParent(), &at, 1);
      BeginDragMove(GetParent(), MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
      return 0;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_DESTROY:
      Destroy();
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CKeyboardDlg::Destroy() {
  if (destroyed_ || m_hWnd == nullptr) return;
  destroyed_ = true;
  SetDeviceRemoved(false);
  // The channel closes only after the transfer under way has ended.
  FinishWorker();
  TheAppState().sequence = nullptr;
  if (runner_) runner_->Driver().StopEventReader();
  KillTimer(kProgramLinkTimer);
  KillTimer(kForegroundWatchTimer);
  if (foregroundHook_ != nullptr) ::UnhookWinEvent(foregroundHook_);
  foregroundHook_ = nullptr;
  if (g_foregroundListener == m_hWnd) g_foregroundListener = nullptr;
  KillTimer(kChannelRetryTimer);
  CloseLanguageList();
  for (CDialog* page : {static_cast<CDialog*>(&lighting_), static_cast<CDialog*>(&macro_),
                        static_cast<CDialog*>(&support_)}) {
    if (page->m_hWnd != nullptr) page->DestroyWindow();
  }
}
