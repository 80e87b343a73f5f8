#include "macro_page/macro_dlg.h"

#include <cwchar>

#include "controls/skin_picture.h"
#include "controls/skin_scroll_bar.h"
#include "device/hook_library.h"
#include "dialogs/msg_box.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"
#include "layout/keyboard_page_layout.h"
#include "layout/macro_page_layout.h"
#include "layout/resource_ids.h"
#include "macro_page/macro_key_filter.h"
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

const wchar_t* Text(StringId id) { return reinterpret_cast<const wchar_t*>(GetText(id).c_str()); }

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
  macros_.SetAccessibleNameId(StringId::str_macro);
  events_.SetAccessibleNameId(StringId::str_acc_macro_events);
  FillMacroList();

  InstallMacroKeyFilter(m_hWnd, kRepeatEditId, kValueEditId);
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
    for (const MacroListEntry& entry : store->Enumerate()) macros_.Add(0, ToWideString(entry.name).c_str(), entry.id);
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
  SetRepeatText(ToWideString(loaded.repeatText).c_str());
  // One repaint for the whole list: painting and scrolling per row made a long macro take
  // seconds to show.
  events_.SetRedraw(false);
  for (const EventItem& item : loaded.items) events_.Add(item.type, ToWideString(item.text).c_str(), item.value);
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
    item.text = ToU16String(events_.GetText(i));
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
  auto record =
      BuildMacroRecord(rows, ToU16String(macros_.GetText(currentMacro_)),
                       static_cast<uint32_t>(macros_.GetItemData(currentMacro_)), ToU16String(EditText(repeatEdit_)));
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

void CMacroDlg::Carry(const MacroEditorSteps& steps) {
  HookLibrary& hook = Hook();
  bool focusValue = false;
  for (MacroEditorStep step : steps) {
    switch (step) {
      case MacroEditorStep::kEndRecordingSaved:
      case MacroEditorStep::kEndRecordingUnsaved:
        record_.SetCaption(Text(kMacroRecordCaption.caption), 0, 0);
        record_.Invalidate(false);
        hook.StopCapture(true);
        if (step == MacroEditorStep::kEndRecordingSaved) Save();
        break;
      case MacroEditorStep::kStartRecording:
        record_.SetCaption(Text(kMacroStopCaption.caption), 0, 0);
        record_.Invalidate(false);
        events_.ResetContent();
        recorder_.Start();
        hook.StartCapture(m_hWnd);
        break;
      case MacroEditorStep::kCaptureForChoice:
        hook.StartCapture(m_hWnd);
        break;
      case MacroEditorStep::kCaptureForRow:
        if (!hook.IsHooked()) hook.InstallHook();
        hook.SetParentWindow(m_hWnd);
        hook.SetFilterKey();
        hook.SetHookStatus(true);
        break;
      case MacroEditorStep::kKeysOff:
        hook.SetHookStatus(false);
        break;
      case MacroEditorStep::kStopCapture:
        hook.StopCapture(true);
        break;
      case MacroEditorStep::kClearValue:
      case MacroEditorStep::kClearValueAndFocus:
        valueEdit_.SetWindowText(L"");
        valueBeforeTyping_.clear();
        focusValue = focusValue || step == MacroEditorStep::kClearValueAndFocus;
        break;
    }
  }
  Draw();
  // Only a shown edit takes the focus.
  if (focusValue) ::SetFocus(valueEdit_);
}

// The panels as the editor state has them: the insert panel's two choices in place of the
// upper cover, the value edit and OK in place of the lower one.
void CMacroDlg::Draw() {
  if (m_hWnd == nullptr) return;
  SetMacroKeyFilterCapture(m_hWnd, editor_.Capturing());
  keyChoice_.SetCheck(editor_.KeyChoiceChecked() ? 1 : 0);
  pauseChoice_.SetCheck(editor_.PauseChoiceChecked() ? 1 : 0);
  const bool choices = editor_.InsertChoicesShown();
  const bool value = editor_.ValuePanel() != MacroValuePanel::kClosed;
  const bool changed =
      choices != (keyChoice_.IsWindowVisible() != FALSE) || value != (valueEdit_.IsWindowVisible() != FALSE);
  keyChoice_.ShowWindow(choices ? SW_SHOW : SW_HIDE);
  pauseChoice_.ShowWindow(choices ? SW_SHOW : SW_HIDE);
  upperCover_.ShowWindow(choices ? SW_HIDE : SW_SHOW);
  valueEdit_.ShowWindow(value ? SW_SHOW : SW_HIDE);
  ok_.ShowWindow(value ? SW_SHOW : SW_HIDE);
  lowerCover_.ShowWindow(value ? SW_HIDE : SW_SHOW);
  const int prompt = editor_.Prompt();
  if (prompt != drawnPrompt_) {
    drawnPrompt_ = prompt;
    SetStatus(prompt == kNoMacroPrompt ? std::wstring()
                                       : std::wstring(Text(kMacroStatusTexts[static_cast<std::size_t>(prompt)].text)));
  }
  if (changed) Invalidate(false);
}

void CMacroDlg::StopRecording() {
  if (editor_.Recording()) Carry(editor_.MacroChanged());
}

void CMacroDlg::OnMacroSelected() {
  // The notification names the row under the mouse; a keyboard selection differs from it.
  const int selected = macros_.GetCurSel();
  if (selected == currentMacro_) return;
  Carry(editor_.MacroChanged());
  currentMacro_ = selected;
  LoadMacro(currentMacro_);
}

void CMacroDlg::OnRecord() { Carry(editor_.Record(macros_.GetCurSel() >= 0 && currentMacro_ >= 0)); }

LRESULT CMacroDlg::OnKeyEvent(WPARAM key, LPARAM flags) {
  const uint32_t vk = static_cast<uint32_t>(key);
  const uint32_t bits = static_cast<uint32_t>(flags);
  if (IsRepeatedKeyEvent(g_lastRecordedKey, vk, bits)) return 0;
  if (editor_.TakeKey(vk)) {
    valueEdit_.SetWindowText(ToWideString(GetMacroKeyName(vk)).c_str());
    return 1;
  }
  // The hook library reports keys only while the page captures or records, but anybody can
  // post its message: outside a recording a key adds nothing.
  if (!editor_.Recording()) return 0;
  const RecordedRows added = RecordKeyEvent(recorder_, g_lastRecordedKey, vk, bits,
                                            static_cast<std::size_t>(events_.GetCount()), pauseToggle_.m_selected != 0,
                                            ::GetTickCount());
  for (const EventItem& row : added.rows) events_.Add(row.type, ToWideString(row.text).c_str(), row.value);
  if (added.warn) ShowMessageBox(Text(StringId::str_macro_msg3));
  return 1;
}

void CMacroDlg::OnNewMacro() {
  // A recording in progress belongs to the macro it was started on: keep it there.
  Carry(editor_.MacroChanged());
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
    Carry(editor_.MacroDeleted());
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
  editor_.Insert();
  Draw();
}

void CMacroDlg::OnModify() {
  const int row = events_.GetCurSel();
  std::optional<EventItemType> type;
  if (row >= 0) type = static_cast<EventItemType>(events_.GetItemData(row) >> 24);
  Carry(editor_.Modify(type));
}

void CMacroDlg::OnOk() {
  const MacroOkResult result = editor_.Ok(EventRows(), events_.GetCurSel(), ToU16String(EditText(valueEdit_)));
  if (result.warnPauseFirst) ShowMessageBox(Text(StringId::str_macro_msg2));
  for (const MacroRowEdit& edit : result.edits) {
    const std::wstring text = ToWideString(edit.item.text);
    if (edit.kind == MacroRowEdit::kInsert)
      events_.Insert(edit.row, edit.item.type, text.c_str(), edit.item.value);
    else
      events_.Replace(edit.row, edit.item.type, text.c_str(), edit.item.value);
  }
  if (result.selection) events_.SetCurSel(*result.selection);
  Carry(result.steps);
  Save();
}

// Esc in one of the two edits: the text it held before the typing comes back.
void CMacroDlg::CancelTyping(UINT editId) {
  const bool repeat = editId == kRepeatEditId;
  CEdit& edit = repeat ? repeatEdit_ : valueEdit_;
  const std::wstring& before = repeat ? repeatBeforeTyping_ : valueBeforeTyping_;
  // While a key is captured Esc is one of the keys, shown as it was captured.
  if (!repeat && !editor_.EscTakesBackValue()) return;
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
  const auto corrected = CorrectRepeatText(ToU16String(EditText(repeatEdit_)), typing);
  if (corrected) {
    SetRepeatText(ToWideString(*corrected).c_str());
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
    case kKeyChoiceId: Carry(editor_.KeyChoice()); break;
    case kPauseChoiceId: Carry(editor_.PauseChoice()); break;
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
  for (const TextPlace& label : kMacroLabels) DrawLabel(dc, scale, ToWideString(GetText(label.text)), label.rect);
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
          RenameMacroOrWarn(*Store(), static_cast<uint32_t>(macros_.GetItemData(row)),
                            ToU16String(macros_.GetText(row)));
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
      if (wParam == FALSE) Carry(editor_.PageHidden());
      break;
    case WM_DESTROY:
      Carry(editor_.PageDestroyed());
      RemoveMacroKeyFilter(m_hWnd);
      break;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
