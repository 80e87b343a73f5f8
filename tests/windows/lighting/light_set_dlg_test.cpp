// The lighting page inside stand-ins of the main window and the keyboard page, with the
// product's pictures, driven with real mouse and key input; applies go through the real
// device channel to the simulated keyboard.
#include <gtest/gtest.h>

#include "../../common/app_state_access.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/skin_picture.h"
#include "device/apply_worker.h"
#include "device/frames.h"
#include "device/usb_driver.h"
#include "i18n/text_table.h"
#include "layout/lighting_page_layout.h"
#include "lighting/light_set_dlg.h"
#include "lighting_input.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "model/profile_store.h"
#include "session/app_state.h"
#include "session/profile_sequence.h"
#include "simulated_keyboard.h"
#include "window_test_support.h"

namespace {

using namespace lighting_test;

const std::wstring kProgramFolder = L"Z:" TAVIX_PROGRAM_DIR;

// Stands in for the main window: keeps the non-client presses the page posts (instead of
// starting the system's move loop, which would wait for a button release).
class MainWindowStandIn : public CWnd {
 public:
  MainWindowStandIn() {
    CreateEx(0, nullptr, L"Lighting test main", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 948, 456},
             nullptr, 0);
  }
  std::vector<test::Received> presses;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCLBUTTONDOWN) {
      presses.push_back({message, wParam, lParam});
      return 0;
    }
    if (message == WM_ERASEBKGND) {
      RECT client = GetClientRect();
      ::FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
      return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Stands in for the keyboard page: keeps the hints its child pages pass on.
class KeyboardPageStandIn : public CWnd {
 public:
  explicit KeyboardPageStandIn(CWnd& main) {
    CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 948, 456}, main.m_hWnd, 0);
  }
  std::vector<test::Received> hints;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMessageChildHint) {
      hints.push_back({message, wParam, lParam});
      return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

struct PageOnScreen {
  PageOnScreen() {
    SetText(StringId::str_light_normallyon, u"Always on");
    SetText(StringId::str_light_slowbreath, u"Slow breathing");
    SetText(StringId::str_light_quickbreath, u"Quick breathing");
    SetText(StringId::str_light_apm, u"Reacts to typing");
    SetText(StringId::str_light_circulation, u"Colour cycle");
    AppStateTestAccess::Screen(TheAppState()).settings = DefaultSettingsRecord();
    // The page's edits reach the screen through the profile sequence, as in the program.
    TheAppState().sequence = &sequence;
    page.SetPictureFolder(kProgramFolder);
    created = page.CreatePage(&keyboardPage);
    page.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(main);
    test::PumpFor(200);
  }
  struct NoDevice final : TransferRunner {
    bool Start(const TransferOrder&) override { return false; }
  } runner;
  ProfileSequence sequence{TheAppState(), runner};
  MainWindowStandIn main;
  KeyboardPageStandIn keyboardPage{main};
  CLightSetDlg page;
  bool created = false;
};

PageOnScreen& Screen() {
  // One page for the whole program: creating top-level windows costs Wine seconds.
  static PageOnScreen* screen = new PageOnScreen;
  return *screen;
}

POINT Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::wstring TextOf(HWND window) {
  wchar_t text[32] = {};
  ::GetWindowTextW(window, text, 32);
  return text;
}

COLORREF PixelOnScreen(HWND window, POINT client) {
  HDC dc = ::GetDC(window);
  const COLORREF colour = ::GetPixel(dc, client.x, client.y);
  ::ReleaseDC(window, dc);
  return colour;
}

// What the simulated keyboard received from one apply of a settings record.
struct Applied {
  bool written = false;
  std::vector<Command> colour;
  std::vector<Command> effect;
};

class SilentNotifier final : public ApplyNotifier {
 public:
  void Progress(int) override {}
  void Result(bool) override {}
  void CloseProgress() override {}
};

class NoLock final : public ApplyLock {
 public:
  void Lock() override {}
  void Unlock() override {}
};

Applied ApplyToKeyboard(const SettingsRecord& settings) {
  Applied applied;
  SimulatedKeyboard keyboard;
  EXPECT_TRUE(keyboard.Available()) << "the simulated keyboard is not running";
  if (!keyboard.Available()) return applied;
  keyboard.SetRemoved(false);
  keyboard.Clear();
  CUSBDriver driver;
  EXPECT_TRUE(driver.OpenChannel());
  auto profile = std::make_unique<ProfileBuffers>();
  const KeyMap factory = BuildFactoryKeyMap();
  profile->keyMap = factory;
  profile->settings = settings;
  MacroSlotTable slots{};
  const auto buttons = KeyButtonPositions();
  PreciseSleeper sleeper;
  SilentNotifier notifier;
  NoLock lock;
  std::atomic<bool> removed{false};
  ApplyJob job;
  job.profile = profile.get();
  job.factoryKeyMap = &factory;
  job.slots = &slots;
  job.keyButtons = buttons;
  job.gKeyButtons = kGKeyPositions;
  job.readMacro = [](uint32_t) { return std::optional<std::vector<uint8_t>>{}; };
  job.channel = &driver;
  job.sleeper = &sleeper;
  job.lock = &lock;
  job.notifier = &notifier;
  job.deviceRemoved = &removed;
  applied.written = RunApply(job);
  driver.CloseChannel();
  for (const KvRecord& record : keyboard.Frames()) {
    RequestFrame frame{};
    std::memcpy(&frame, record.data, std::min<std::size_t>(sizeof frame, record.length));
    if (frame.request != kRequestCommand) continue;
    Command command;
    std::memcpy(command.data(), frame.payload, command.size());
    if (command[0] == 0x0C) applied.colour.push_back(command);
    if (command[0] == 0x0D) applied.effect.push_back(command);
  }
  return applied;
}

class LightSetDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.created);
    ASSERT_TRUE(page_.Preview().m_hWnd != nullptr);
    // Park the mouse away from the page so that nothing hovers.
    MoveMouseTo({1200, 1000});
    settings_ = DefaultSettingsRecord();
    for (int i = 0; i < CLightSetDlg::kSwatchCount; ++i) page_.Swatch(i).SetCheck(0);
    page_.Sync();
    test::PumpFor(50);
    screen_.main.presses.clear();
    screen_.keyboardPage.hints.clear();
  }

  HWND Edit(int component) const { return ::GetDlgItem(page_, kColourSliders[static_cast<size_t>(component)].editId); }
  std::wstring EditText(int component) const { return TextOf(Edit(component)); }
  // The centre of a slider's thumb in the page's client pixels.
  POINT ThumbCentre(int component) {
    RECT thumb = page_.Slider(component).GetWindowRect();
    ::MapWindowPoints(nullptr, page_, reinterpret_cast<POINT*>(&thumb), 2);
    return {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  }
  int ThumbLeft(int component) {
    RECT thumb = page_.Slider(component).GetWindowRect();
    ::MapWindowPoints(nullptr, page_, reinterpret_cast<POINT*>(&thumb), 2);
    return thumb.left;
  }
  std::vector<int> CheckedSwatches() {
    std::vector<int> checked;
    for (int i = 0; i < CLightSetDlg::kSwatchCount; ++i)
      if (page_.Swatch(i).m_selected != 0) checked.push_back(i);
    return checked;
  }
  std::vector<int> CheckedModes() {
    std::vector<int> checked;
    for (int i = 0; i < CLightSetDlg::kModeCount; ++i)
      if (page_.ModeButton(i).m_selected != 0) checked.push_back(i);
    return checked;
  }
  void ExpectShown(uint32_t red, uint32_t green, uint32_t blue) {
    const uint32_t values[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(page_.Slider(i).GetPos(), static_cast<int>(values[i])) << i;
      EXPECT_EQ(EditText(i), std::to_wstring(values[i])) << i;
    }
    EXPECT_EQ(page_.PreviewColour(), RGB(red, green, blue));
  }

  PageOnScreen& screen_ = Screen();
  CLightSetDlg& page_ = screen_.page;
  SettingsRecord& settings_ = AppStateTestAccess::Screen(TheAppState()).settings;
};

TEST_F(LightSetDlgTest, SwatchClickShowsItsColourEverywhereAndApplySendsIt) {
  settings_.red = settings_.green = settings_.blue = 0;
  page_.Sync();
  ClickAt(page_, Centre(kColourSwatches[15].rect));
  EXPECT_EQ(settings_.red, 199u);
  EXPECT_EQ(settings_.green, 47u);
  EXPECT_EQ(settings_.blue, 229u);
  ExpectShown(199, 47, 229);
  EXPECT_EQ(CheckedSwatches(), std::vector<int>{15});
  test::PumpFor(100);
  // The preview on screen, and the thumbs where the values put them.
  EXPECT_EQ(PixelOnScreen(page_.Preview(), {18, 18}), RGB(199, 47, 229));
  EXPECT_EQ(ThumbLeft(0), 714);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"lighting_page_swatch15.png");

  const Applied applied = ApplyToKeyboard(settings_);
  EXPECT_TRUE(applied.written);
  EXPECT_EQ(applied.colour, (std::vector<Command>{ColourCommand(true, 199, 47, 229), ColourCommand(false, 199, 47, 229)}));
  EXPECT_EQ(applied.effect, (std::vector<Command>{EffectCommand(true, 2, 4, 1), EffectCommand(false, 2, 4, 1)}));

  // Another swatch takes the check mark over.
  ClickAt(page_, Centre(kColourSwatches[3].rect));
  EXPECT_EQ(CheckedSwatches(), std::vector<int>{3});
  ExpectShown(249, 242, 82);
}

TEST_F(LightSetDlgTest, DraggingTheRedThumbPastTheEndGivesTheMaximum) {
  const POINT from = ThumbCentre(0);
  MoveMouseTo(ScreenPoint(page_, from));
  LeftButton(true);
  MoveMouseTo(ScreenPoint(page_, {from.x + 60, from.y + 3}));
  // Nothing changes while the thumb is dragged.
  EXPECT_TRUE(page_.Slider(0).Dragging());
  EXPECT_EQ(settings_.red, 199u);
  MoveMouseTo(ScreenPoint(page_, {kColourSliders[0].track.right + 80, from.y}));
  EXPECT_EQ(ThumbLeft(0), kColourSliders[0].track.right - page_.Slider(0).ThumbWidth());
  LeftButton(false);
  test::PumpFor(50);
  EXPECT_FALSE(page_.Slider(0).Dragging());
  EXPECT_EQ(settings_.red, 255u);
  ExpectShown(255, 47, 229);

  // Back to the far left gives the minimum.
  DragBetween(page_, ThumbCentre(0), {kColourSliders[0].track.left - 50, ThumbCentre(0).y});
  EXPECT_EQ(settings_.red, 0u);
  ExpectShown(0, 47, 229);
}

TEST_F(LightSetDlgTest, ClickingAThumbWithoutMovingItKeepsTheValue) {
  // 199 and 2 both share their pixel with a lower value.
  for (uint32_t stored : {199u, 2u}) {
    settings_.red = stored;
    page_.Sync();
    const int left = ThumbLeft(0);
    for (int click = 0; click < 12; ++click) ClickAt(page_, ThumbCentre(0));
    EXPECT_EQ(settings_.red, stored);
    EXPECT_EQ(EditText(0), std::to_wstring(stored));
    EXPECT_EQ(ThumbLeft(0), left);
  }
}

TEST_F(LightSetDlgTest, PickerBandTakesThePagesPixel) {
  CBitmap picture;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LoadPictureFile((kProgramFolder + L"skins\\light_normal.bmp").c_str(), picture, width, height));
  CMemoryDC dc(nullptr);
  CSelectObject select(dc, picture);
  for (int x : {kPickerBand.left + 3, kPickerBand.left + 100, kPickerBand.right - 2}) {
    const POINT at{x, kPickerBand.top + 9};
    const COLORREF expected = ::GetPixel(dc, at.x, at.y);
    MoveMouseTo(ScreenPoint(page_, {at.x - 1, at.y}));
    MoveMouseTo(ScreenPoint(page_, at));
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    ::GetCursorInfo(&cursor);
    EXPECT_EQ(cursor.hCursor, ::LoadCursorW(nullptr, IDC_CROSS));
    LeftButton(true);
    LeftButton(false);
    EXPECT_EQ(RGB(settings_.red, settings_.green, settings_.blue), expected) << x;
    ExpectShown(GetRValue(expected), GetGValue(expected), GetBValue(expected));
    EXPECT_EQ(PixelOnScreen(page_, at), expected);
  }
  // Each press also asked the main window to move with the mouse.
  ASSERT_EQ(screen_.main.presses.size(), 3u);
  EXPECT_EQ(screen_.main.presses[0].wParam, static_cast<WPARAM>(HTCAPTION));
  const POINT last = ScreenPoint(page_, {kPickerBand.right - 2, kPickerBand.top + 9});
  EXPECT_EQ(screen_.main.presses[2].lParam, MAKELPARAM(last.x, last.y));
}

TEST_F(LightSetDlgTest, PressOnThePageOutsideTheBandOnlyMovesTheWindow) {
  ClickAt(page_, {kPickerBand.left + 20, kPickerBand.bottom + 30});
  EXPECT_EQ(screen_.main.presses.size(), 1u);
  ExpectShown(199, 47, 229);
}

TEST_F(LightSetDlgTest, TypedComponentsTakeEffectAndOutOfRangeTextsAreClamped) {
  ClickAt(page_, {kColourSliders[1].edit.left + 20, kColourSliders[1].edit.top + 8});
  if (::GetFocus() != Edit(1)) ::SetFocus(Edit(1));
  ASSERT_EQ(::GetFocus(), Edit(1));
  ::SendMessageW(Edit(1), EM_SETSEL, 0, -1);
  TypeKeys("120");
  EXPECT_EQ(EditText(1), L"120");
  EXPECT_EQ(settings_.green, 120u);
  EXPECT_EQ(page_.Slider(1).GetPos(), 120);
  EXPECT_EQ(page_.PreviewColour(), RGB(199, 120, 229));

  // 300 is cut to 255 in the text only; the colour stays as it was before the typing.
  ::SendMessageW(Edit(1), EM_SETSEL, 0, -1);
  TypeKeys("300");
  EXPECT_EQ(EditText(1), L"255");
  EXPECT_EQ(settings_.green, 120u);
  EXPECT_EQ(page_.Slider(1).GetPos(), 120);
  EXPECT_EQ(page_.PreviewColour(), RGB(199, 120, 229));

  ::SendMessageW(Edit(1), EM_SETSEL, 0, -1);
  TypeKeys("-5");
  EXPECT_EQ(EditText(1), L"0");
  EXPECT_EQ(settings_.green, 120u);
  // Typing on at the end of a value continues it: 25 then 255 is taken, 2557 cannot be typed.
  ::SendMessageW(Edit(1), EM_SETSEL, 0, -1);
  TypeKeys("25");
  EXPECT_EQ(settings_.green, 25u);
  TypeKeys("57");
  EXPECT_EQ(EditText(1), L"255");
  EXPECT_EQ(settings_.green, 255u);
  // The page writing the edits (here a swatch) is not typing.
  ClickAt(page_, Centre(kColourSwatches[0].rect));
  ExpectShown(250, 38, 141);
  // The text is limited to three characters.
  EXPECT_EQ(::SendMessageW(Edit(1), EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(LightSetDlgTest, EffectButtonsCheckOneAtATimeAndApplySendsTheChosenEffect) {
  const Command effects[5] = {EffectCommand(true, 1, 5, 1), EffectCommand(true, 2, 2, 1), EffectCommand(true, 2, 4, 1),
                              EffectCommand(true, 3, 2, 3), EffectCommand(true, 2, 3, 2)};
  for (int mode : {3, 0, 4, 1, 2}) {
    ClickAt(page_, Centre(kLightingModeButtons[static_cast<size_t>(mode)].rect));
    EXPECT_EQ(CheckedModes(), std::vector<int>{mode});
    EXPECT_EQ(settings_.lightingMode, static_cast<uint32_t>(mode));
  }
  for (int mode : {3, 0}) {
    ClickAt(page_, Centre(kLightingModeButtons[static_cast<size_t>(mode)].rect));
    const Applied applied = ApplyToKeyboard(settings_);
    Command second = effects[mode];
    second[1] = 0x00;
    EXPECT_EQ(applied.effect, (std::vector<Command>{effects[mode], second})) << mode;
  }
}

TEST_F(LightSetDlgTest, SyncCorrectsStoredValuesOutOfRange) {
  const struct {
    uint32_t red, green, blue, mode;
    uint32_t shownRed, shownGreen, shownBlue, shownMode;
  } cases[] = {
      {10, 20, 30, 7, 10, 20, 30, 4},
      {256, 300, 0xFFFFFFFF, 5, 255, 255, 255, 4},
      {255, 0, 1, 0xFFFFFFFF, 255, 0, 1, 4},
      {0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    settings_.red = c.red;
    settings_.green = c.green;
    settings_.blue = c.blue;
    settings_.lightingMode = c.mode;
    page_.Sync();
    ExpectShown(c.shownRed, c.shownGreen, c.shownBlue);
    EXPECT_EQ(CheckedModes(), std::vector<int>{static_cast<int>(c.shownMode)});
    // Corrected in the settings record too.
    EXPECT_EQ(settings_.red, c.shownRed);
    EXPECT_EQ(settings_.green, c.shownGreen);
    EXPECT_EQ(settings_.blue, c.shownBlue);
    EXPECT_EQ(settings_.lightingMode, c.shownMode);
  }
}

TEST_F(LightSetDlgTest, UncheckedStoredValuesReachTheKeyboardLimited) {
  // A red of 300 from a damaged file, never shown by the page.
  SettingsRecord damaged = DefaultSettingsRecord();
  damaged.red = 300;
  damaged.lightingMode = 9;
  const Applied applied = ApplyToKeyboard(damaged);
  EXPECT_EQ(applied.colour, (std::vector<Command>{ColourCommand(true, 255, 47, 229), ColourCommand(false, 255, 47, 229)}));
  EXPECT_EQ(applied.effect, (std::vector<Command>{EffectCommand(true, 2, 3, 2), EffectCommand(false, 2, 3, 2)}));
}

TEST_F(LightSetDlgTest, FreshInstallKeepsTheDefaultBacklight) {
  MemoryRegistry registry;
  const KeyMap factory = BuildFactoryKeyMap();
  const auto folder = test::TempFolder(L"tavix_lighting_fresh");
  ProfileStore store(registry, folder, factory);
  store.EnsureProfiles();
  store.SyncProfileFiles();
  store.LoadProfile(0, AppStateTestAccess::Screen(TheAppState()));
  page_.Sync();
  ExpectShown(199, 47, 229);
  EXPECT_EQ(CheckedModes(), std::vector<int>{2});
  const Applied applied = ApplyToKeyboard(settings_);
  EXPECT_EQ(applied.colour, (std::vector<Command>{ColourCommand(true, 199, 47, 229), ColourCommand(false, 199, 47, 229)}));
  EXPECT_EQ(applied.effect, (std::vector<Command>{EffectCommand(true, 2, 4, 1), EffectCommand(false, 2, 4, 1)}));
}

TEST_F(LightSetDlgTest, HintsArePassedOnToTheKeyboardPage) {
  MoveMouseTo(ScreenPoint(page_, Centre(kLightingModeButtons[1].rect)));
  test::PumpFor(150);
  bool found = false;
  for (const test::Received& hint : screen_.keyboardPage.hints) {
    if (hint.wParam == reinterpret_cast<WPARAM>(page_.ModeButton(1).m_hWnd) && hint.lParam == 0) found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(page_.ModeButton(1).ToolTipText(), L"Slow breathing");
  // Any 0x708 goes on unchanged.
  screen_.keyboardPage.hints.clear();
  page_.SendMessage(kMessageHint, 1234, 1);
  test::Pump();
  ASSERT_EQ(screen_.keyboardPage.hints.size(), 1u);
  EXPECT_EQ(screen_.keyboardPage.hints[0].wParam, 1234u);
  EXPECT_EQ(screen_.keyboardPage.hints[0].lParam, 1);

  SetText(StringId::str_light_slowbreath, u"Langsam atmen");
  page_.ApplyLanguage();
  EXPECT_EQ(page_.ModeButton(1).ToolTipText(), L"Langsam atmen");
  SetText(StringId::str_light_slowbreath, u"Slow breathing");
  page_.ApplyLanguage();
}

TEST_F(LightSetDlgTest, EditsAndMessageBoxesGetThePagesColours) {
  for (UINT message : {WM_CTLCOLOREDIT, WM_CTLCOLORMSGBOX}) {
    HDC dc = ::GetDC(Edit(0));
    ::SetTextColor(dc, RGB(1, 2, 3));
    const auto brush = reinterpret_cast<HBRUSH>(
        page_.SendMessage(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Edit(0))));
    EXPECT_EQ(::GetTextColor(dc), RGB(88, 99, 105)) << message;
    EXPECT_EQ(::GetBkColor(dc), RGB(5, 5, 5)) << message;
    LOGBRUSH info{};
    ASSERT_NE(brush, nullptr);
    ::GetObjectW(brush, sizeof info, &info);
    EXPECT_EQ(info.lbColor, RGB(5, 5, 5));
    ::ReleaseDC(Edit(0), dc);
  }
  // On screen: the edit's text colour over its dark ground.
  test::PumpFor(50);
  EXPECT_EQ(PixelOnScreen(Edit(0), {2, 2}), RGB(5, 5, 5));
}

TEST_F(LightSetDlgTest, PageLooksRight) {
  ClickAt(page_, Centre(kColourSwatches[15].rect));
  ClickAt(page_, Centre(kLightingModeButtons[2].rect));
  MoveMouseTo({1200, 1000});
  test::PumpFor(150);
  // Background from the picture, thumbs over the tracks, the preview in its frame.
  CBitmap picture;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(LoadPictureFile((kProgramFolder + L"skins\\light_normal.bmp").c_str(), picture, width, height));
  EXPECT_EQ(width, kLightingPageSize.width);
  EXPECT_EQ(height, kLightingPageSize.height);
  CMemoryDC dc(nullptr);
  CSelectObject select(dc, picture);
  for (POINT p : {POINT{20, 20}, POINT{450, 280}, POINT{kPickerBand.left + 50, kPickerBand.top + 5}}) {
    EXPECT_EQ(PixelOnScreen(page_, p), ::GetPixel(dc, p.x, p.y)) << p.x << "," << p.y;
  }
  const RECT page = page_.GetClientRect();
  EXPECT_EQ(page.right, kLightingPageSize.width);
  EXPECT_EQ(page.bottom, kLightingPageSize.height);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"lighting_page.png");
}

}  // namespace
