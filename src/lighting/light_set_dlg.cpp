#include "lighting/light_set_dlg.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "controls/skin_picture.h"
#include "framework/app.h"
#include "i18n/text_table.h"
#include "i18n/wide_text.h"
#include "layout/keyboard_page_layout.h"
#include "layout/lighting_page_layout.h"
#include "lighting/component_text.h"
#include "lighting/swatch_names.h"
#include "session/app_state.h"
#include "session/profile_sequence.h"

namespace {

constexpr UINT kPreviewId = 1010;
constexpr COLORREF kEditText = RGB(88, 99, 105);
constexpr COLORREF kEditBack = RGB(5, 5, 5);
constexpr StringId kModeTips[CLightSetDlg::kModeCount] = {
    StringId::str_light_normallyon, StringId::str_light_slowbreath, StringId::str_light_quickbreath,
    StringId::str_light_apm, StringId::str_light_circulation};

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }


uint32_t& ComponentField(SettingsRecord& settings, int component) {
  return component == 0 ? settings.red : component == 1 ? settings.green : settings.blue;
}

int ComponentOfSlider(int controlId) {
  for (int i = 0; i < 3; ++i) {
    if (kColourSliders[static_cast<size_t>(i)].controlId == controlId) return i;
  }
  return -1;
}

int ComponentOfEdit(int editId) {
  for (int i = 0; i < 3; ++i) {
    if (kColourSliders[static_cast<size_t>(i)].editId == editId) return i;
  }
  return -1;
}

SettingsRecord Settings() { return TheAppState().Screen().settings; }

// Every change of the backlight is an edit of the profile on screen, made through the
// profile sequence like every other.
void StoreSettings(const SettingsRecord& settings) {
  if (ProfileSequence* sequence = TheAppState().sequence) sequence->SetSettings(settings);
}

COLORREF ColourOfSettings(const SettingsRecord& settings) {
  return RGB(static_cast<BYTE>(settings.red), static_cast<BYTE>(settings.green), static_cast<BYTE>(settings.blue));
}

}  // namespace

bool CLightSetDlg::CreatePage(CWnd* keyboardPage) {
  if (!Create(keyboardPage)) return false;
  const CDpiScale scale = GetScale();
  const Rect place = scale(Rect{kLightingPageOrigin.x, kLightingPageOrigin.y,
                                kLightingPageOrigin.x + kLightingPageSize.width,
                                kLightingPageOrigin.y + kLightingPageSize.height});
  ::SetWindowPos(m_hWnd, nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool CLightSetDlg::OnInitDialog() {
  const std::wstring folder = pictureFolder_.empty() ? ProgramFolder() : pictureFolder_;
  int width = 0;
  int height = 0;
  const CDpiScale scale = GetScale();
  LoadSkinPictures(folder, kLightingPageSkins, scale, normal_, down_, over_, width, height);
  editBrush_.Attach(::CreateSolidBrush(kEditBack));

  for (int i = 0; i < kSwatchCount; ++i) {
    const Rect r = scale(kColourSwatches[static_cast<size_t>(i)].rect);
    CGDIBitmapBtn& swatch = Swatch(i);
    swatch.Create(ToRect(r), this, kFirstSwatchId + static_cast<UINT>(i));
    swatch.m_selectable = 1;
    // One colour of many, chosen by its name.
    swatch.SetAccessibleKind(AccessibleKind::RadioButton);
    swatch.SetAccessibleNameId(kSwatchNames[static_cast<size_t>(i)]);
    swatch.SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
  }

  // The folder ends in a backslash and another one is put before the name; the system
  // takes the doubled separator as one.
  // The thumb is drawn for the picture sets only; between two the larger one serves.
  const std::wstring thumb = folder + L"\\" + AsciiToWideString(SkinPathForPercent(kSliderThumbFile, SkinSetPercent(scale)));
  for (int i = 0; i < 3; ++i) {
    const ColourSliderLayout& layout = kColourSliders[static_cast<size_t>(i)];
    const Rect track = scale(layout.track);
    CPngHSlider& slider = Slider(i);
    slider.Create(thumb.c_str(), thumb.c_str(), this, static_cast<UINT>(layout.controlId), this, track.left,
                  track.top, track.right, track.bottom);
    slider.SetRange(0, 255);
    slider.SetPos(0);
    slider.SetAccessibleNameId(kComponentNames[static_cast<size_t>(i)]);
  }

  preview_.Create(scale.ToRECT(kColourPreview), this, kPreviewId);
  preview_.SetAccessibleNameId(StringId::str_acc_colour_preview);

  for (const ColourSliderLayout& layout : kColourSliders) {
    HWND edit = ::GetDlgItem(m_hWnd, layout.editId);
    const Rect place = scale(layout.edit);
    ::MoveWindow(edit, place.left, place.top, place.Width(), place.Height(), FALSE);
    ::SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  }
  // Tab follows the page as it reads: the swatches, then each slider with its value field
  // (the fields come from the dialog template, before every control made here).
  for (std::size_t i = 0; i < kColourSliders.size(); ++i) {
    ::SetWindowPos(::GetDlgItem(m_hWnd, kColourSliders[i].editId), Slider(static_cast<int>(i)).m_hWnd, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  for (int mode = 0; mode < kModeCount; ++mode) {
    const Rect r = scale(kLightingModeButtons[static_cast<size_t>(mode)].rect);
    CGDIBitmapBtn& button = ModeButton(mode);
    button.Create(ToRect(r), this, kFirstModeId + static_cast<UINT>(mode));
    button.m_selectable = 1;
    button.SetBitmaps(normal_, over_, down_, normal_, r.left, r.top, r.right, r.bottom);
    // The effect's label is part of the picture: readers get the effect's name.
    button.SetAccessibleKind(AccessibleKind::RadioButton);
    button.SetAccessibleNameId(kModeTips[mode]);
    button.SetToolTipText(AsWideChars(GetText(kModeTips[mode])), true);
  }
  // The buttons keep their own copies; only the background is painted from here on.
  down_.DeleteObject();
  over_.DeleteObject();

  pickerBand_ = scale.ToRECT(kPickerBand);
  // A page takes no focus when it is built (see the support page).
  return false;
}

void CLightSetDlg::ApplyLanguage() {
  if (m_hWnd == nullptr) return;
  for (int mode = 0; mode < kModeCount; ++mode)
    ModeButton(mode).SetToolTipText(AsWideChars(GetText(kModeTips[mode])), true);
}

void CLightSetDlg::Sync() {
  SettingsRecord settings = Settings();
  LimitLightingFields(settings);
  if (std::memcmp(&settings, &TheAppState().Screen().settings, sizeof settings) != 0) StoreSettings(settings);
  if (m_hWnd == nullptr) return;
  preview_.m_colour = ColourOfSettings(settings);
  RepaintPage();
  ShowComponents();
  CheckMode(static_cast<int>(settings.lightingMode));
}

void CLightSetDlg::ShowComponents() {
  SettingsRecord settings = Settings();
  for (int i = 0; i < 3; ++i) {
    const int value = static_cast<int>(ComponentField(settings, i));
    Slider(i).SetPos(value);
    SetComponentText(i, value);
  }
}

void CLightSetDlg::SetComponentText(int component, int value) {
  wchar_t text[16];
  std::swprintf(text, std::size(text), L"%d", value);
  writingEdits_ = true;
  ::SetDlgItemTextW(m_hWnd, kColourSliders[static_cast<size_t>(component)].editId, text);
  writingEdits_ = false;
  editTexts_[static_cast<size_t>(component)] = text;
}

void CLightSetDlg::CheckMode(int mode) {
  for (int i = 0; i < kModeCount; ++i) ModeButton(i).SetCheck(i == mode ? 1 : 0);
}

void CLightSetDlg::RepaintPage() {
  if (m_hWnd != nullptr) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CLightSetDlg::OnSwatch(int index) {
  for (int i = 0; i < kSwatchCount; ++i) Swatch(i).SetCheck(0);
  Swatch(index).SetCheck(1);
  const Colour colour = kColourSwatches[static_cast<size_t>(index)].colour;
  preview_.m_colour = RGB(colour.red, colour.green, colour.blue);
  preview_.Invalidate(false);
  SettingsRecord settings = Settings();
  settings.red = colour.red;
  settings.green = colour.green;
  settings.blue = colour.blue;
  StoreSettings(settings);
  ShowComponents();
}

void CLightSetDlg::OnMode(int mode) {
  CheckMode(mode);
  SettingsRecord settings = Settings();
  settings.lightingMode = static_cast<uint32_t>(mode);
  StoreSettings(settings);
}

void CLightSetDlg::OnSliderReleased(int value, int controlId) {
  const int component = ComponentOfSlider(controlId);
  if (component >= 0) {
    SetComponentText(component, value);
    SettingsRecord settings = Settings();
    ComponentField(settings, component) = static_cast<uint32_t>(value);
    StoreSettings(settings);
  }
  preview_.m_colour = ColourOfSettings(Settings());
  RepaintPage();
  Sync();
}

void CLightSetDlg::OnComponentTextChanged(int component) {
  if (writingEdits_) return;
  const int editId = kColourSliders[static_cast<size_t>(component)].editId;
  wchar_t buffer[8] = {};
  ::GetDlgItemTextW(m_hWnd, editId, buffer, static_cast<int>(std::size(buffer)));
  // A new typing starts from the component's current value.
  std::wstring& previous = editTexts_[static_cast<size_t>(component)];
  const std::wstring text = buffer;
  if (!ContinuesTyping(reinterpret_cast<const char16_t*>(previous.c_str()),
                       reinterpret_cast<const char16_t*>(text.c_str()))) {
    SettingsRecord settings = Settings();
    typingBase_[static_cast<size_t>(component)] = ComponentField(settings, component);
  }
  previous = text;
  const ComponentText typed = ReadComponentText(reinterpret_cast<const char16_t*>(buffer));
  switch (typed.action) {
    case ComponentTextAction::None:
      return;
    case ComponentTextAction::SetZero:
    case ComponentTextAction::Set255:
      // Only the text is corrected. The digits typed on the way ("3" and "30" of "300") took
      // effect one by one, so the component goes back to its value from before the typing.
      SetComponentText(component, typed.action == ComponentTextAction::SetZero ? 0 : 255);
      ::SendDlgItemMessageW(m_hWnd, editId, EM_SETSEL, 3, 3);
      TakeComponent(component, typingBase_[static_cast<size_t>(component)]);
      return;
    case ComponentTextAction::Take:
      TakeComponent(component, static_cast<uint32_t>(typed.value));
      return;
  }
}

void CLightSetDlg::TakeComponent(int component, uint32_t value) {
  SettingsRecord settings = Settings();
  ComponentField(settings, component) = value;
  StoreSettings(settings);
  Slider(component).SetPos(static_cast<int>(value));
  preview_.m_colour = ColourOfSettings(settings);
  preview_.Invalidate(false);
}

void CLightSetDlg::OnMouseMove(POINT point) {
  if (::PtInRect(&pickerBand_, point)) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
    pickerPoint_ = point;
    overPicker_ = true;
  } else {
    overPicker_ = false;
  }
}

void CLightSetDlg::OnLeftButtonDown(POINT point) {
  // The main window moves with the mouse as if its caption had been pressed.
  HWND keyboardPage = GetParent();
  HWND mainWindow = keyboardPage != nullptr ? ::GetParent(keyboardPage) : nullptr;
  if (mainWindow != nullptr) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::PostMessageW(mainWindow, WM_NCLBUTTONDOWN, HTCAPTION,
                   MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
  }
  (void)point;
  if (!overPicker_ || !normal_) return;
  // The page's own pixel: the picture it shows there, whatever lies over the screen.
  CMemoryDC pictureDC(nullptr);
  CSelectObject select(pictureDC, normal_);
  const COLORREF picked = ::GetPixel(pictureDC, pickerPoint_.x, pickerPoint_.y);
  if (picked == CLR_INVALID) return;
  SettingsRecord settings = Settings();
  settings.red = GetRValue(picked);
  settings.green = GetGValue(picked);
  settings.blue = GetBValue(picked);
  StoreSettings(settings);
  preview_.m_colour = picked;
  RepaintPage();
  ShowComponents();
}

bool CLightSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= kFirstSwatchId && id < kFirstSwatchId + kSwatchCount) {
    OnSwatch(static_cast<int>(id - kFirstSwatchId));
    return true;
  }
  if (code == BN_CLICKED && id >= kFirstModeId && id < kFirstModeId + kModeCount) {
    OnMode(static_cast<int>(id - kFirstModeId));
    return true;
  }
  if (const int component = ComponentOfEdit(static_cast<int>(id)); component >= 0 && code == EN_CHANGE) {
    OnComponentTextChanged(component);
    return true;
  }
  // Enter and Escape in an edit must not end the page.
  return id == IDOK || id == IDCANCEL;
}

void CLightSetDlg::Paint() {
  CPaintDC dc(m_hWnd);
  PaintPicture(dc, normal_);
}

LRESULT CLightSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case kMessageSliderReleased:
      OnSliderReleased(static_cast<int>(wParam), static_cast<int>(lParam));
      return TRUE;
    case kMessageHint:
      ::PostMessageW(GetParent(), kMessageChildHint, wParam, lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(PointFromLParam(lParam));
      return 0;
    case WM_SETCURSOR:
      if (overPicker_ && reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        if (::PtInRect(&pickerBand_, cursor)) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
          return TRUE;
        }
      }
      return CDialog::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(PointFromLParam(lParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORMSGBOX: {
      if (!editBrush_) return CDialog::WindowProc(message, wParam, lParam);
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, kEditText);
      ::SetBkColor(dc, kEditBack);
      return reinterpret_cast<LRESULT>(editBrush_.Get());
    }
    case WM_CLOSE:
      normal_.DeleteObject();
      down_.DeleteObject();
      over_.DeleteObject();
      editBrush_.DeleteObject();
      return CDialog::WindowProc(message, wParam, lParam);
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}
