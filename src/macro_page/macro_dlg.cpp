#include "macro_page/macro_dlg.h"
#include "framework/own_messages.h"

#include <cwchar>

#include "controls/skin_picture.h"
#include "controls/skin_scroll_bar.h"
#include "device/hook_library.h"
#include "dialogs/msg_box.h"
#include "i18n/text_table.h"
#include "layout/keyboard_page_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/resource_ids.h"
#include "macros/macro_store.h"
#include "macros/macro_store_win32.h"
#include "model/key_codes.h"
#include "session/app_state.h"
#include "session/profile_sequence.h"

namespace {

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
constexpr COLORREF kEditText = RGB(23, 148, 195);
constexpr COLORREF kEditBack = RGB(15, 15, 15);
constexpr COLORREF kLabelColour = RGB(160, 175, 190);
constexpr UINT kLabelFlags = kLeftTextFlags;

// The last key event a recording added: kept for the whole run, so a recording that starts
// with the key that ended the previous one does not take its auto-repeat.
LastRecordedKey g_lastRecordedKey;

// Enter, Esc, Space and F1 must not reach the page's buttons or the dialog manager (Esc would
// hide the main window, Space would press the focused button); edits still get them, except
// Esc in the page's own two edits, which takes back the typing there instead.
HHOOK g_keyFilter = nullptr;
HWND g_filteredPage = nullptr;
// While the page captures one key, every key belongs to the capture: the hook library reports it
// to the page, and whether the keystroke itself also goes on is the library's business (and a
// matter of timing). Whatever comes on is dropped here before it reaches a control of the page;
// the value edit would otherwise show the typed character beside the captured key's name, in
// front of it or behind it depending on which of the two arrived first.
bool g_pageCapturesKey = false;

constexpr UINT kMessageCancelTyping = WM_APP + 1;  // wParam the edit's control id

bool IsEdit(HWND window) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  return ::_wcsicmp(className, L"Edit") == 0;
}

bool IsTypingEdit(HWND window) {
  if (g_filteredPage == nullptr || ::GetParent(window) != g_filteredPage) return false;
  const int id = ::GetDlgCtrlID(window);
  return id == static_cast<int>(CMacroDlg::kRepeatEditId) || id == static_cast<int>(CMacroDlg::kValueEditId);
}

LRESULT CALLBACK KeyFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    MSG* message = reinterpret_cast<MSG*>(lParam);
    const bool key = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
    const WPARAM vk = message->wParam;
    if (g_pageCapturesKey && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
        g_filteredPage != nullptr && (message->hwnd == g_filteredPage || ::IsChild(g_filteredPage, message->hwnd))) {
      message->message = WM_NULL;
      return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    if (key && vk == VK_ESCAPE && IsTypingEdit(message->hwnd)) {
      if (message->message == WM_KEYDOWN)
        PostOwnMessage(g_filteredPage, kMessageCancelTyping, static_cast<WPARAM>(::GetDlgCtrlID(message->hwnd)), 0);
      message->message = WM_NULL;
    }
    if (key && (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE || vk == VK_F1) && g_filteredPage != nullptr &&
        (message->hwnd == g_filteredPage || ::IsChild(g_filteredPage, message->hwnd)) && !IsEdit(message->hwnd)) {
      message->message = WM_NULL;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}


const wchar_t* Text(StringId id) { return reinterpret_cast<const wchar_t*>(GetText(id).c_str()); }

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string U16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

MacroStore* Store() { return TheAppState().macroStore; }
HookLibrary& Hook() { return TheHookLibrary(); }

void DrawLabel(HDC dc, const CDpiScale& scale, const std::wstring& text, const Rect& rect, UINT flags = kLabelFlags) {
  DrawTextCentredBlock(dc, text.c_str(), static_cast<int>(text.size()), scale.ToRECT(rect), flags);
}

}  // namespace

CMacroDlg::~CMacroDlg() {
  if (m_hWnd != nullptr) DestroyWindow();
}

bool CMacroDlg::CreatePage(CWnd* keyboardPage) {
  if (!Create(keyboardPage)) return false;
  const CDpiScale scale = GetScale();
  const Point origin = scale(kMacroPageOrigin);
  const Size size = scale(kMacroPageSize);
  ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CMacroDlg::CreateButton(CGDIBitmapBtn& button, const Rect& rect, UINT id, HBITMAP normal, HBITMAP hover,
                             HBITMAP pressed) {
  const RECT r = GetScale().ToRECT(rect);
  button.Create(r, this, id);
  button.SetBitmaps(normal, hover, pressed, normal, r.left, r.top, r.right, r.bottom);
}

void CMacroDlg::SetupList(CListBoxEx& list, const Rect& rect, UINT id) {
  const CDpiScale scale = GetScale();
  list.SetScale(scale);
  list.SetRowHeight(kMacroListRowHeight);
  list.SetBackgroundColour(RGB(0, 0, 0));
  list.SetTextColours(RGB(56, 69, 89), RGB(23, 148, 195), RGB(20, 20, 20));
  list.EnableRename(true);
  list.Create(kListStyle, scale.ToRECT(rect), this, id);
  // The skinned bars put a frame between the list and the page; the page stays the one told.
  list.SetNotifyTarget(m_hWnd, true);
  if (scrollSkin_) AttachSkinScrollBars(list.m_hWnd, scrollSkin_, scale);
}

void CMacroDlg::LoadPictures() {
  const CDpiScale scale = GetScale();
  LoadResourcePicture(kMacroPageNormalBitmap, scale, normal_);
  LoadResourcePicture(kMacroPageHoverBitmap, scale, hover_);
  LoadResourcePicture(kMacroPagePressedBitmap, scale, pressed_);
}

void CMacroDlg::MakeLabelFont() {
  labelFont_.Attach(GetScale().MakeFont(*kMacroLabelFont));
  for (HWND edit : {repeatEdit_.m_hWnd, valueEdit_.m_hWnd}) {
    if (edit != nullptr) ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), FALSE);
  }
}

// Every button at its place of the page's scale, with its parts cut from the pictures of
// that scale: the page's buttons from all three, OK without a hover look, the two covers
// (which hide the value panels' places) from the hover picture only.
void CMacroDlg::CutButtons() {
  enum Looks { kAllThree, kNoHover, kCover };
  struct Place {
    CGDIBitmapBtn* button;
    Rect rect;
    Looks looks;
  };
  const Place places[] = {
      {&record_, kMacroRecordButton, kAllThree},       {&newMacro_, kMacroNewButton, kAllThree},
      {&deleteMacro_, kMacroDeleteButton, kAllThree},  {&insert_, kMacroInsertButton, kAllThree},
      {&deleteEvent_, kMacroDeleteEventButton, kAllThree}, {&modify_, kMacroModifyEventButton, kAllThree},
      {&pauseToggle_, kMacroPauseToggle, kAllThree},   {&keyChoice_, kMacroKeyChoice, kAllThree},
      {&pauseChoice_, kMacroPauseChoice, kAllThree},   {&ok_, kMacroOkButton, kNoHover},
      {&upperCover_, kMacroUpperCover, kCover},        {&lowerCover_, kMacroLowerCover, kCover},
  };
  const CDpiScale scale = GetScale();
  for (const Place& place : places) {
    const RECT r = scale.ToRECT(place.rect);
    place.button->MoveWindow(r, false);
    switch (place.looks) {
      case kAllThree:
        place.button->SetBitmaps(normal_, hover_, pressed_, normal_, r.left, r.top, r.right, r.bottom);
        break;
      case kNoHover:
        place.button->SetBitmaps(normal_, normal_, pressed_, normal_, r.left, r.top, r.right, r.bottom);
        break;
      case kCover:
        place.button->SetBitmaps(hover_, hover_, hover_, hover_, r.left, r.top, r.right, r.bottom);
        break;
    }
    place.button->Invalidate(false);
  }
}

void CMacroDlg::OnScaleChanged() {
  if (m_hWnd == nullptr) return;
  const CDpiScale scale = GetScale();
  const Point origin = scale(kMacroPageOrigin);
  const Size size = scale(kMacroPageSize);
  ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);
  LoadPictures();
  CutButtons();
  hover_.DeleteObject();
  pressed_.DeleteObject();
  MakeLabelFont();
  repeatEdit_.MoveWindow(scale.ToRECT(kMacroRepeatEdit), false);
  valueEdit_.MoveWindow(scale.ToRECT(kMacroValueEdit), false);
  // The bars switch to the new skin before the old one goes.
  CBitmap skin;
  LoadResourcePicture(kScrollBarSkinBitmap, scale, skin);
  for (auto [list, rect] : {std::pair{&macros_, kMacroList}, std::pair{&events_, kMacroEventList}}) {
    list->SetScale(scale);
    if (skin) RescaleSkinScrollBars(list->m_hWnd, skin, scale, scale.ToRECT(rect));
  }
  if (skin) scrollSkin_ = std::move(skin);
  Invalidate(false);
}

bool CMacroDlg::OnInitDialog() {
  SetWindowText(L"TavixZ91MacroManager");
  const CDpiScale scale = GetScale();
  LoadPictures();
  LoadResourcePicture(kScrollBarSkinBitmap, scale, scrollSkin_);
  editBrush_.Attach(::CreateSolidBrush(kEditBack));
  MakeLabelFont();

  // Centred on the parent, as a page of its picture's size; the keyboard page then puts it in place.
  const Size size = scale(kMacroPageSize);
  CenterOver(GetParent(), size.width, size.height, SWP_NOZORDER | SWP_NOACTIVATE);

  CreateButton(record_, kMacroRecordButton, kRecordId, normal_, hover_, pressed_);
  record_.m_captionFont = kMacroRecordCaption.font;
  record_.SetCaption(Text(kMacroRecordCaption.caption), 0, 0);
  CreateButton(newMacro_, kMacroNewButton, kNewMacroId, normal_, hover_, pressed_);
  CreateButton(deleteMacro_, kMacroDeleteButton, kDeleteMacroId, normal_, hover_, pressed_);
  CreateButton(insert_, kMacroInsertButton, kInsertId, normal_, hover_, pressed_);
  CreateButton(deleteEvent_, kMacroDeleteEventButton, kDeleteEventId, normal_, hover_, pressed_);
  CreateButton(modify_, kMacroModifyEventButton, kModifyId, normal_, hover_, pressed_);
  CreateButton(pauseToggle_, kMacroPauseToggle, kPauseToggleId, normal_, hover_, pressed_);
  pauseToggle_.m_selectable = 1;
  pauseToggle_.m_ownCaptionRect = 1;
  pauseToggle_.m_captionRect = RECT{kMacroPauseToggleCaption.left, kMacroPauseToggleCaption.top,
                                    kMacroPauseToggleCaption.right, kMacroPauseToggleCaption.bottom};  // 100 %
  pauseToggle_.m_captionAlign = DT_LEFT;
  pauseToggle_.m_captionFont = kMacroPauseToggleCaptioned.font;
  pauseToggle_.SetCaption(Text(kMacroPauseToggleCaptioned.caption), 0, 0);
  CreateButton(keyChoice_, kMacroKeyChoice, kKeyChoiceId, normal_, hover_, pressed_);
  keyChoice_.m_selectable = 1;
  keyChoice_.ShowWindow(SW_HIDE);
  CreateButton(pauseChoice_, kMacroPauseChoice, kPauseChoiceId, normal_, hover_, pressed_);
  pauseChoice_.m_selectable = 1;
  pauseChoice_.ShowWindow(SW_HIDE);
  CreateButton(ok_, kMacroOkButton, kOkId, normal_, normal_, pressed_);
  ok_.m_captionFont = kMacroOkCaption.font;
  ok_.SetCaption(Text(kMacroOkCaption.caption), 0, 0);
  ok_.ShowWindow(SW_HIDE);
  CreateButton(upperCover_, kMacroUpperCover, kUpperCoverId, hover_, hover_, hover_);
  const RECT upper = scale.ToRECT(kMacroUpperCover);
  upperCover_.SetBitmaps(hover_, hover_, hover_, hover_, upper.left, upper.top, upper.right, upper.bottom);
  CreateButton(lowerCover_, kMacroLowerCover, kLowerCoverId, hover_, hover_, hover_);
  const RECT lower = scale.ToRECT(kMacroLowerCover);
  lowerCover_.SetBitmaps(hover_, hover_, hover_, hover_, lower.left, lower.top, lower.right, lower.bottom);
  // The buttons keep their own parts; only the background is painted from here on.
  hover_.DeleteObject();
  pressed_.DeleteObject();
  ApplyLanguage();

  repeatEdit_.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL, scale.ToRECT(kMacroRepeatEdit), this, kRepeatEditId);
  repeatEdit_.LimitText(5);
  valueEdit_.Create(WS_CHILD | ES_AUTOHSCROLL, scale.ToRECT(kMacroValueEdit), this, kValueEditId);
  valueEdit_.LimitText(5);
  MakeLabelFont();
  SetRepeatText(L"1");

  SetupList(macros_, kMacroList, kMacroListId);
  SetupList(events_, kMacroEventList, kEventListId);
  FillMacroList();

  g_filteredPage = m_hWnd;
  if (g_keyFilter == nullptr)
    g_keyFilter = ::SetWindowsHookExW(WH_GETMESSAGE, KeyFilterProc, nullptr, ::GetCurrentThreadId());
  return false;
}

void CMacroDlg::ApplyLanguage() {
  if (m_hWnd == nullptr) return;
  record_.SetToolTipText(Text(StringId::str_macro_start), true);
  newMacro_.SetToolTipText(Text(StringId::str_macro_new), true);
  deleteMacro_.SetToolTipText(Text(StringId::str_macro_del), true);
  deleteEvent_.SetToolTipText(Text(StringId::str_macro_delitem), true);
  insert_.SetToolTipText(Text(StringId::str_macro_insert5), true);
  modify_.SetToolTipText(Text(StringId::str_macro_modify), true);
  pauseToggle_.SetToolTipText(Text(StringId::str_macro_insert1), true);
  keyChoice_.SetToolTipText(Text(StringId::str_macro_insert3), true);
  pauseChoice_.SetToolTipText(Text(StringId::str_macro_insert4), true);
  ok_.SetToolTipText(Text(StringId::str_OK), true);
  if (m_hWnd != nullptr) Invalidate(false);
}

void CMacroDlg::FillMacroList() {
  macros_.ResetContent();
  if (MacroStore* store = Store()) {
    macros_.SetRedraw(false);
    for (const MacroListEntry& entry : store->Enumerate()) macros_.Add(0, Wide(entry.name).c_str(), entry.id);
    macros_.SetRedraw(true);
  }
  currentMacro_ = macros_.GetCurSel();
  LoadMacro(currentMacro_);
}

void CMacroDlg::LoadMacro(int row) {
  events_.ResetContent();
  LoadedMacro loaded;
  MacroStore* store = Store();
  if (row >= 0 && store != nullptr) {
    if (const auto record = store->Read(static_cast<uint32_t>(macros_.GetItemData(row))))
      loaded = LoadMacroForEditing(*record);
  }
  SetRepeatText(Wide(loaded.repeatText).c_str());
  // One repaint for the whole list: painting and scrolling per row made a long macro take
  // seconds to show.
  events_.SetRedraw(false);
  for (const EventItem& item : loaded.items) events_.Add(item.type, Wide(item.text).c_str(), item.value);
  events_.SetRedraw(true);
}

std::vector<EventItem> CMacroDlg::EventRows() const {
  std::vector<EventItem> rows;
  const int count = events_.GetCount();
  for (int i = 0; i < count; ++i) {
    const uint32_t data = static_cast<uint32_t>(events_.GetItemData(i));
    EventItem item;
    item.type = static_cast<uint8_t>(data >> 24);
    item.value = data & 0xFFFFFF;
    item.text = U16(events_.GetText(i));
    rows.push_back(std::move(item));
  }
  return rows;
}

// Every save goes to the macro whose events the list shows; with none current there is
// nothing to save into.
void CMacroDlg::Save() {
  MacroStore* store = Store();
  if (store == nullptr || currentMacro_ < 0 || currentMacro_ >= macros_.GetCount()) return;
  const std::vector<EventItem> rows = EventRows();
  auto record = BuildMacroRecord(rows, U16(macros_.GetText(currentMacro_)),
                                 static_cast<uint32_t>(macros_.GetItemData(currentMacro_)), U16(EditText(repeatEdit_)));
  if (record) store->Save(*record);
}

void CMacroDlg::SetRepeatText(const wchar_t* text) {
  writingRepeat_ = true;
  repeatEdit_.SetWindowText(text);
  writingRepeat_ = false;
}

std::wstring CMacroDlg::EditText(HWND edit) const {
  wchar_t buffer[101] = {};
  ::GetWindowTextW(edit, buffer, 101);
  return buffer;
}

void CMacroDlg::SetStatus(const std::wstring& text) {
  status_ = text;
  RECT band = GetScale().ToRECT(kMacroStatusText);
  ::InvalidateRect(m_hWnd, &band, FALSE);
}

void CMacroDlg::EndRecording(bool save) {
  record_.SetCaption(Text(kMacroRecordCaption.caption), 0, 0);
  record_.Invalidate(false);
  Hook().StopCapture(true);
  if (save) Save();
  recording_ = false;
}

void CMacroDlg::StopRecording() {
  if (recording_) EndRecording(true);
}

void CMacroDlg::OnMacroSelected() {
  // The notification names the row under the mouse; a keyboard selection differs from it.
  const int selected = macros_.GetCurSel();
  if (selected == currentMacro_) return;
  if (recording_) EndRecording(true);
  currentMacro_ = selected;
  LoadMacro(currentMacro_);
}

void CMacroDlg::OnRecord() {
  if (macros_.GetCurSel() < 0 || currentMacro_ < 0) return;
  if (recording_) {
    EndRecording(true);
    return;
  }
  // The keys belong to the recording from now on: a panel that captures one would take them.
  if (PanelOpen()) ClosePanels();
  record_.SetCaption(Text(kMacroStopCaption.caption), 0, 0);
  record_.Invalidate(false);
  events_.ResetContent();
  recorder_.Start();
  Hook().StartCapture(m_hWnd);
  recording_ = true;
}

LRESULT CMacroDlg::OnKeyEvent(WPARAM key, LPARAM flags) {
  const uint32_t vk = static_cast<uint32_t>(key);
  const uint32_t bits = static_cast<uint32_t>(flags);
  if (IsRepeatedKeyEvent(g_lastRecordedKey, vk, bits)) return 0;
  if (captureMode_) {
    valueEdit_.SetWindowText(Wide(GetMacroKeyName(vk)).c_str());
    capturedKey_ = vk;
    return 1;
  }
  const RecordedRows added = RecordKeyEvent(recorder_, g_lastRecordedKey, vk, bits,
                                            static_cast<std::size_t>(events_.GetCount()), pauseToggle_.m_selected != 0,
                                            ::GetTickCount());
  for (const EventItem& row : added.rows) events_.Add(row.type, Wide(row.text).c_str(), row.value);
  if (added.warn) ShowMessageBox(Text(StringId::str_macro_msg3));
  return 1;
}

void CMacroDlg::OnNewMacro() {
  // A recording in progress belongs to the macro it was started on: keep it there.
  if (recording_) EndRecording(true);
  MacroStore* store = Store();
  std::vector<uint32_t> listed;
  for (int i = 0; i < macros_.GetCount(); ++i) listed.push_back(static_cast<uint32_t>(macros_.GetItemData(i)));
  const uint32_t tick = ::GetTickCount();
  const uint32_t id = store != nullptr ? store->NewMacroId(tick, listed) : (tick & kMacroIdMask);
  wchar_t name[64] = {};
  std::swprintf(name, std::size(name), L"%ls", Text(StringId::str_macro_new));
  const int row = macros_.Add(0, name, id, true);
  events_.ResetContent();
  SetRepeatText(L"1");
  currentMacro_ = row;
}

void CMacroDlg::OnDeleteMacro() {
  const int row = macros_.GetCurSel();
  if (row >= 0) {
    const uint32_t id = static_cast<uint32_t>(macros_.GetItemData(row));
    MacroStore* store = Store();
    const auto record = store != nullptr ? store->Read(id) : std::nullopt;
    if (record && MacroRecordView(*record).UseCount() != 0 && ShowMessageBox(Text(StringId::str_macro_msg)) == 1)
      return;
    // A recording of the deleted macro ends without being saved anywhere.
    if (recording_) EndRecording(false);
    // The macro leaves the store and every profile's use table at once; when the store
    // could not delete it, it stays listed.
    if (record && store != nullptr) {
      ProfileSequence* sequence = TheAppState().sequence;
      const bool deleted = sequence != nullptr ? sequence->DeleteMacro(id) : store->Delete(id);
      if (!deleted) return;
    }
    macros_.DeleteString(row);
    currentMacro_ = -1;
  }
  events_.ResetContent();
}

void CMacroDlg::OnDeleteEvent() {
  const int row = events_.GetCurSel();
  if (row < 0) return;
  const std::vector<EventItem> rows = EventRows();
  if (DeleteWouldStartWithPause(rows, row)) {
    ShowMessageBox(Text(StringId::str_macro_msg2));
    return;
  }
  events_.DeleteString(row);
  if (events_.GetCount() > 0) Save();
}

void CMacroDlg::OnInsert() {
  upperCover_.ShowWindow(SW_HIDE);
  keyChoice_.ShowWindow(SW_SHOW);
  pauseChoice_.ShowWindow(SW_SHOW);
  Invalidate(false);
}

void CMacroDlg::OpenValuePanel(bool focus) {
  valueEdit_.SetWindowText(L"");
  valueBeforeTyping_.clear();
  valueEdit_.ShowWindow(SW_SHOW);
  if (focus) ::SetFocus(valueEdit_);
  ok_.ShowWindow(SW_SHOW);
  lowerCover_.ShowWindow(SW_HIDE);
}

// Key choice, Pause choice and Modify take the keyboard for the panel: a recording ends first
// (and is saved, the button reading Record again), and no key captured before counts.
void CMacroDlg::StartPanelChoice() {
  if (recording_) EndRecording(true);
  capturedKey_ = 0;
}

void CMacroDlg::SetKeyCapture(bool on) {
  captureMode_ = on;
  g_pageCapturesKey = on && g_filteredPage == m_hWnd;
}

void CMacroDlg::EndKeyCapture() {
  if (captureMode_) Hook().SetHookStatus(false);
  SetKeyCapture(false);
}

bool CMacroDlg::PanelOpen() const { return keyChoice_.IsWindowVisible() || valueEdit_.IsWindowVisible(); }

void CMacroDlg::ClosePanels() {
  EndKeyCapture();
  CloseInsertPanel();
  CloseValuePanel();
  modifying_ = false;
  capturedKey_ = 0;
  Invalidate(false);
}

void CMacroDlg::OnKeyChoice() {
  StartPanelChoice();
  modifying_ = false;
  keyChoice_.SetCheck(1);
  pauseChoice_.SetCheck(0);
  OpenValuePanel(false);
  SetStatus(Text(kMacroStatusTexts[0].text));
  Hook().StartCapture(m_hWnd);
  SetKeyCapture(true);
}

void CMacroDlg::OnPauseChoice() {
  StartPanelChoice();
  modifying_ = false;
  pauseChoice_.SetCheck(1);
  keyChoice_.SetCheck(0);
  OpenValuePanel(true);
  SetStatus(Text(kMacroStatusTexts[1].text));
  Hook().SetHookStatus(false);
  SetKeyCapture(false);
}

void CMacroDlg::CloseInsertPanel() {
  keyChoice_.SetCheck(0);
  pauseChoice_.SetCheck(0);
  keyChoice_.ShowWindow(SW_HIDE);
  pauseChoice_.ShowWindow(SW_HIDE);
  upperCover_.ShowWindow(SW_SHOW);
}

void CMacroDlg::CloseValuePanel() {
  valueEdit_.ShowWindow(SW_HIDE);
  ok_.ShowWindow(SW_HIDE);
  lowerCover_.ShowWindow(SW_SHOW);
  SetStatus(L"");
}

void CMacroDlg::OnModify() {
  StartPanelChoice();
  // The value panel now belongs to Modify: a choice left open in the insert panel must not
  // turn the OK into an insert.
  modifying_ = true;
  EndKeyCapture();  // a key choice was capturing; the digits typed now are no key
  CloseInsertPanel();
  OpenValuePanel(true);
  SetStatus(Text(kMacroStatusTexts[0].text));
  const int row = events_.GetCurSel();
  if (row < 0) return;
  const int type = static_cast<int>(events_.GetItemData(row) >> 24);
  if (type == kItemPress || type == kItemRelease) {
    HookLibrary& hook = Hook();
    if (!hook.IsHooked()) hook.InstallHook();
    hook.SetParentWindow(m_hWnd);
    hook.SetFilterKey();
    hook.SetHookStatus(true);
    SetKeyCapture(true);
  }
}

void CMacroDlg::OnOk() {
  const int row = events_.GetCurSel();
  const std::vector<EventItem> rows = EventRows();
  const std::u16string value = U16(EditText(valueEdit_));
  if (modifying_) {
    if (row >= 0) {
      // The capture of a key row ends also when another row, a pause, was chosen meanwhile.
      EndKeyCapture();
      const EventItem& selected = rows[static_cast<std::size_t>(row)];
      if (selected.type == kItemPress || selected.type == kItemRelease) {
        if (capturedKey_ != 0) {
          const EventItem item = MakeEventItem(static_cast<EventItemType>(selected.type), capturedKey_);
          events_.Replace(row, item.type, Wide(item.text).c_str(), item.value);
        }
      } else if (selected.type == kItemPause) {
        if (const auto typed = ParsePauseText(value, false)) {
          const EventItem item = MakeEventItem(kItemPause, ModifiedPauseValue(*typed));
          events_.Replace(row, item.type, Wide(item.text).c_str(), item.value);
        }
      }
      CloseValuePanel();
      modifying_ = false;
    }
  } else if (pauseChoice_.m_selected != 0 && row == 0) {
    ShowMessageBox(Text(StringId::str_macro_msg2));
  } else {
    if (row < 0) {
      Hook().StopCapture(true);
    } else if (keyChoice_.m_selected != 0) {
      Hook().SetHookStatus(false);
      if (capturedKey_ != 0) {
        const EventItem press = MakeEventItem(kItemPress, capturedKey_);
        const EventItem release = MakeEventItem(kItemRelease, capturedKey_);
        events_.Insert(row, press.type, Wide(press.text).c_str(), press.value);
        events_.Insert(row + 1, release.type, Wide(release.text).c_str(), release.value);
        events_.SetCurSel(row + 2);
      }
    } else if (pauseChoice_.m_selected != 0) {
      if (const auto typed = ParsePauseText(value, true)) {
        const PauseInsert plan = PlanPauseInsert(rows, row, *typed);
        const EventItem item = MakeEventItem(kItemPause, plan.value);
        if (plan.kind == PauseInsert::kInsertRow) {
          events_.Insert(plan.row, item.type, Wide(item.text).c_str(), item.value);
          events_.SetCurSel(row + 1);
        } else {
          events_.Replace(plan.row, item.type, Wide(item.text).c_str(), item.value);
          events_.SetCurSel(row);
        }
      }
    }
    SetKeyCapture(false);
    CloseInsertPanel();
    CloseValuePanel();
  }
  Save();
  capturedKey_ = 0;
  Invalidate(false);
}

// Esc in one of the two edits: the text it held before the typing comes back.
void CMacroDlg::CancelTyping(UINT editId) {
  const bool repeat = editId == kRepeatEditId;
  CEdit& edit = repeat ? repeatEdit_ : valueEdit_;
  const std::wstring& before = repeat ? repeatBeforeTyping_ : valueBeforeTyping_;
  // While a key is captured Esc is one of the keys, shown as it was captured.
  if (!repeat && captureMode_) return;
  if (EditText(edit) == before) return;
  if (repeat) {
    SetRepeatText(before.c_str());
    Save();
  } else {
    edit.SetWindowText(before.c_str());
  }
  const int end = static_cast<int>(before.size());
  edit.SetSel(end, end);
}

void CMacroDlg::OnRepeatChanged(bool typing) {
  if (writingRepeat_) return;
  const auto corrected = CorrectRepeatText(U16(EditText(repeatEdit_)), typing);
  if (corrected) {
    SetRepeatText(Wide(*corrected).c_str());
    const int end = static_cast<int>(corrected->size());
    repeatEdit_.SetSel(end, end);
  }
  // Leaving the edit changes nothing unless the text had to be corrected.
  if (typing || corrected) Save();
}

bool CMacroDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kRepeatEditId) {
    if (code == EN_SETFOCUS) repeatBeforeTyping_ = EditText(repeatEdit_);
    if (code == EN_CHANGE) OnRepeatChanged(true);
    if (code == EN_KILLFOCUS) OnRepeatChanged(false);
    return true;
  }
  if (id == kValueEditId) {
    if (code == EN_SETFOCUS) valueBeforeTyping_ = EditText(valueEdit_);
    return true;
  }
  if (code != BN_CLICKED) return id == IDOK || id == IDCANCEL;
  switch (id) {
    case kRecordId: OnRecord(); break;
    case kNewMacroId: OnNewMacro(); break;
    case kDeleteMacroId: OnDeleteMacro(); break;
    case kInsertId: OnInsert(); break;
    case kDeleteEventId: OnDeleteEvent(); break;
    case kModifyId: OnModify(); break;
    case kPauseToggleId:
      pauseToggle_.SetCheck(pauseToggle_.m_selected != 0 ? 0 : 1);
      break;
    case kKeyChoiceId: OnKeyChoice(); break;
    case kPauseChoiceId: OnPauseChoice(); break;
    case kOkId: OnOk(); break;
    default: break;
  }
  // Enter and Escape must not end the page.
  return true;
}

void CMacroDlg::Paint() {
  CPaintDC dc(m_hWnd);
  PaintPicture(dc, normal_);
  CSelectObject font(dc, labelFont_);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, kLabelColour);
  const CDpiScale scale = GetScale();
  for (const TextPlace& label : kMacroLabels) DrawLabel(dc, scale, Wide(GetText(label.text)), label.rect);
  if (!status_.empty()) DrawLabel(dc, scale, status_, kMacroStatusText, kMacroStatusTexts[0].flags);
}

bool CMacroDlg::IsOwnMessage(UINT message) const {
  return message == kMessageCancelTyping || message == kMessageListSelectionChanged || message == kMessageListRenamed;
}

LRESULT CMacroDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case HookLibrary::kKeyEventMessage:
      return OnKeyEvent(wParam, lParam);
    case kMessageCancelTyping:
      CancelTyping(static_cast<UINT>(wParam));
      return 0;
    case kMessageListSelectionChanged:
      if (wParam == kMacroListId) OnMacroSelected();
      return 0;
    case kMessageListRenamed:
      if (wParam == kMacroListId && Store() != nullptr) {
        const int row = static_cast<int>(lParam);
        if (row >= 0 && row < macros_.GetCount())
          RenameMacroOrWarn(*Store(), static_cast<uint32_t>(macros_.GetItemData(row)), U16(macros_.GetText(row)));
      }
      return 0;
    case kMessageHint:
      ::PostMessageW(GetParent(), kMessageChildHint, wParam, lParam);
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDOWN: {
      // The main window moves with the mouse as if its caption had been pressed.
      HWND keyboardPage = GetParent();
      HWND mainWindow = keyboardPage != nullptr ? ::GetParent(keyboardPage) : nullptr;
      POINT cursor{};
      ::GetCursorPos(&cursor);
      if (mainWindow != nullptr)
        ::PostMessageW(mainWindow, WM_NCLBUTTONDOWN, HTCAPTION,
                       MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
      break;
    }
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, kEditText);
      ::SetBkColor(dc, kEditBack);
      return reinterpret_cast<LRESULT>(editBrush_.Get());
    }
    case WM_SHOWWINDOW:
      // A recording is saved whenever the page leaves the screen, whichever way it goes.
      if (wParam == FALSE) {
        StopRecording();
        EndKeyCapture();
      }
      break;
    case WM_DESTROY:
      StopRecording();
      Hook().SetHookStatus(false);
      SetKeyCapture(false);
      if (g_filteredPage == m_hWnd) {
        g_filteredPage = nullptr;
        if (g_keyFilter != nullptr) ::UnhookWindowsHookEx(g_keyFilter);
        g_keyFilter = nullptr;
      }
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
