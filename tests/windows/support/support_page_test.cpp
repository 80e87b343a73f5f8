#include <gtest/gtest.h>

#include "../../common/app_state_access.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "dialogs/support_dlg.h"
#include "i18n/language.h"
#include "i18n/text_table.h"
#include "layout/dialog_layout.h"
#include "layout/scale.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "model/profile_store.h"
#include "session/app_state.h"
#include "session/profile_sequence.h"
#include "support_test_support.h"

namespace {

namespace fs = std::filesystem;
using support_test::AnswerMessageBox;
using support_test::PageHost;
using support_test::WhenWindowOpens;

// Fills every area of the process state with values derived from a seed.
void FillState(uint32_t seed) {
  AppState& state = TheAppState();
  for (std::size_t i = 0; i < AppStateTestAccess::Screen(state).keyMap.size(); ++i)
    AppStateTestAccess::Screen(state).keyMap[i] = seed * 0x01000000u + static_cast<uint32_t>(i);
  for (std::size_t k = 0; k < AppStateTestAccess::Screen(state).auxiliary.size(); ++k) {
    WriteTextField(AppStateTestAccess::Screen(state).auxiliary[k].text,
                   u"C:\\Tools\\key" + std::u16string(1, static_cast<char16_t>(u'A' + (k + seed) % 26)) + u".exe");
  }
  for (std::size_t m = 0; m < AppStateTestAccess::Screen(state).macroUse.size(); ++m)
    AppStateTestAccess::Screen(state).macroUse[m] = {seed * 100 + static_cast<uint32_t>(m), static_cast<int32_t>(m % 3)};
  AppStateTestAccess::Screen(state).settings = DefaultSettingsRecord();
  WriteTextField(AppStateTestAccess::Screen(state).settings.profileText, u"Profile " + std::u16string(1, static_cast<char16_t>(u'0' + seed)));
  AppStateTestAccess::Screen(state).settings.red = seed * 10;
  AppStateTestAccess::Screen(state).settings.green = 47;
  AppStateTestAccess::Screen(state).settings.blue = 229 - seed;
  AppStateTestAccess::Screen(state).settings.lightingMode = seed % 5;
  for (std::size_t p = 0; p < AppStateTestAccess::Links(state).size(); ++p) {
    AppStateTestAccess::Links(state)[p].linkOn = (p + seed) % 2;
    WriteTextField(AppStateTestAccess::Links(state)[p].program,
                   u"C:\\Games\\g" + std::u16string(1, static_cast<char16_t>(u'0' + seed)) + u".exe");
  }
}

// What the state holds now, in the order and layout of a backup.
std::vector<uint8_t> StateBytes() {
  const AppState& state = TheAppState();
  std::vector<uint8_t> bytes;
  auto add = [&](const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  add(&state.Screen().keyMap, sizeof state.Screen().keyMap);
  add(&state.Screen().auxiliary, sizeof state.Screen().auxiliary);
  add(&state.Links(), sizeof state.Links());
  add(&state.Screen().macroUse, sizeof state.Screen().macroUse);
  add(&state.Screen().settings, sizeof state.Screen().settings);
  return bytes;
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SupportPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    support_test::ProgramFolder();
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(TheAppState().programFolder, 2)));
    SetCurrentLanguageIndex(2);
    page_ = new CDlgSupport;
    ASSERT_TRUE(page_->CreatePage(&PageHost()));
  }
  void SetUp() override {
    folder_ = test::TempFolder(L"tavix_support_files");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(TheAppState().programFolder, 2)));
    SetCurrentLanguageIndex(2);
    TheAppState().profileStore = nullptr;
    support_test::ResetPageHost();
    // Imports go through the profile sequence, as in the program.
    sequence_ = std::make_unique<ProfileSequence>(TheAppState(), runner_);
    TheAppState().sequence = sequence_.get();
  }
  void TearDown() override { TheAppState().sequence = nullptr; }
  static std::wstring CaptionOf(SupportButton which) { return page_->Button(which).Caption(); }

  static CDlgSupport* page_;
  fs::path folder_;
  // The page never starts a transfer itself; an import that waited may, through the sequence.
  struct NoDevice final : TransferRunner {
    bool Start(const TransferOrder&) override { return false; }
  } runner_;
  std::unique_ptr<ProfileSequence> sequence_;
};
CDlgSupport* SupportPage::page_ = nullptr;

TEST_F(SupportPage, SitsInTheKeyboardPageWithFourCaptionedButtons) {
  const RECT placed = page_->GetWindowRect();
  RECT host = PageHost().GetWindowRect();
  EXPECT_EQ(placed.left - host.left, 14);
  EXPECT_EQ(placed.top - host.top, 2);
  EXPECT_EQ(placed.right - placed.left, kSupportPageSize.width + 400);
  EXPECT_EQ(placed.bottom - placed.top, kSupportPageSize.height - 20);
  EXPECT_FALSE(page_->IsWindowVisible());

  const wchar_t* english[] = {L"Visit website", L"Restore", L"Import", L"Export"};
  for (int i = 0; i < kSupportButtonCount; ++i) {
    SCOPED_TRACE(i);
    const RECT button = page_->Button(static_cast<SupportButton>(i)).GetWindowRect();
    const Rect expected = kSupportButtons[static_cast<std::size_t>(i)];
    EXPECT_EQ(button.left - placed.left, expected.left);
    EXPECT_EQ(button.top - placed.top, expected.top);
    EXPECT_EQ(button.right - placed.left, expected.right);
    EXPECT_EQ(button.bottom - placed.top, expected.bottom);
    EXPECT_EQ(CaptionOf(static_cast<SupportButton>(i)), english[i]);
  }

  page_->ShowWindow(SW_SHOW);
  ::RedrawWindow(PageHost(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  test::PumpFor(200);
  // The two fixed texts are drawn over the picture.
  HDC dc = ::GetDC(*page_);
  test::Canvas canvas(900, 420);
  ::BitBlt(canvas.dc, 0, 0, 900, 420, dc, 0, 0, SRCCOPY);
  ::ReleaseDC(*page_, dc);
  const auto pixels = canvas.Pixels();
  auto lightPixels = [&](const Rect& r) {
    int count = 0;
    for (int y = r.top; y < r.top + 20; ++y) {
      for (int x = r.left; x < r.left + 80; ++x) {
        const uint32_t p = pixels[static_cast<std::size_t>(y * 900 + x)];
        count += ((p >> 16) & 0xFF) > 0x90 && (p & 0xFF) > 0xB0;
      }
    }
    return count;
  };
  EXPECT_GT(lightPixels(kSupportNoticeText), 20);
  EXPECT_GT(lightPixels(kSupportVersionText), 20);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"support_page.png");

  // A language switch re-captions the buttons.
  ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(TheAppState().programFolder, 5)));
  page_->ApplyLanguage();
  EXPECT_EQ(CaptionOf(kVisitButton), L"Webseite");
  EXPECT_EQ(CaptionOf(kRestoreButton), L"Zur\u00fccksetzen");
  EXPECT_EQ(CaptionOf(kImportButton), L"Importieren");
  EXPECT_EQ(CaptionOf(kExportButton), L"Exportieren");
  ::RedrawWindow(PageHost(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  test::PumpFor(200);
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"support_page_german.png");
  page_->ShowWindow(SW_HIDE);
}

TEST_F(SupportPage, AScaleChangeLaysThePageAndItsButtonsOutAgain) {
  // The host is told of a new scale as the system tells a window moved to another screen;
  // the last row puts everything back for the other tests.
  for (int dpi : {144, 192, 120, 96}) {
    SCOPED_TRACE(dpi);
    RECT suggested = PageHost().GetWindowRect();
    PageHost().SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    const Scale scale(dpi);
    EXPECT_EQ(page_->GetScale().Dpi(), dpi);
    const RECT placed = page_->GetWindowRect();
    const RECT host = PageHost().GetWindowRect();
    EXPECT_EQ(placed.left - host.left, scale(14));
    EXPECT_EQ(placed.top - host.top, scale(2));
    // The picture of the scale's set gives the size; missing, the 100 % one enlarged.
    EXPECT_NEAR(placed.right - placed.left, scale(kSupportPageSize.width) + scale(400), 1);
    EXPECT_NEAR(placed.bottom - placed.top, scale(kSupportPageSize.height) - scale(20), 1);
    for (int i = 0; i < kSupportButtonCount; ++i) {
      SCOPED_TRACE(i);
      const RECT button = page_->Button(static_cast<SupportButton>(i)).GetWindowRect();
      const Rect expected = scale(kSupportButtons[static_cast<std::size_t>(i)]);
      EXPECT_EQ(button.left - placed.left, expected.left);
      EXPECT_EQ(button.top - placed.top, expected.top);
      EXPECT_EQ(button.right - placed.left, expected.right);
      EXPECT_EQ(button.bottom - placed.top, expected.bottom);
    }
  }
}

TEST_F(SupportPage, ButtonHintsArePassedOnToTheKeyboardPage) {
  CGDIBitmapBtn& button = page_->Button(kExportButton);
  for (LPARAM show : {0, 1}) {
    ::SendMessageW(*page_, 0x708, reinterpret_cast<WPARAM>(button.m_hWnd), show);
    const auto hints = PageHost().Take(0x70A);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].wParam, reinterpret_cast<WPARAM>(button.m_hWnd));
    EXPECT_EQ(hints[0].lParam, show);
  }
}

TEST_F(SupportPage, FactoryRestoreAsksFirstAndThenTellsTheKeyboardPage) {
  const struct {
    int answer;
    std::size_t posted;
  } cases[] = {{IDOK, 1}, {IDCANCEL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    std::wstring asked;
    WhenWindowOpens(L"Info Box", [&](HWND box) { asked = AnswerMessageBox(box, c.answer); });
    ::SendMessageW(page_->Button(kRestoreButton), BM_CLICK, 0, 0);
    EXPECT_EQ(asked, reinterpret_cast<const wchar_t*>(GetText(StringId::str_msg5).c_str()));
    const auto restore = PageHost().Take(0x806);
    ASSERT_EQ(restore.size(), c.posted);
    if (c.posted) {
      EXPECT_EQ(restore[0].wParam, 0u);
      EXPECT_EQ(restore[0].lParam, 0);
    }
  }
}

TEST_F(SupportPage, ExportWritesTheWholeFileOverAnOldOne) {
  FillState(3);
  SetCurrentLanguageIndex(5);
  const fs::path file = folder_ / "mine.cfg";
  WriteBytes(file, std::vector<uint8_t>(1000, 0x55));
  ASSERT_TRUE(page_->ExportTo(file.wstring()));
  const std::vector<uint8_t> bytes = FileBytes(file);
  ASSERT_EQ(bytes.size(), 209164u);
  EXPECT_FALSE(fs::exists(folder_ / "mine.cfg.tmp"));
  auto expected = std::make_unique<BackupData>();
  const AppState& state = TheAppState();
  expected->keyMap = AppStateTestAccess::Screen(state).keyMap;
  expected->auxiliary = AppStateTestAccess::Screen(state).auxiliary;
  expected->languageIndex = 5;
  expected->programLinks = AppStateTestAccess::Links(state);
  expected->macroUse = AppStateTestAccess::Screen(state).macroUse;
  expected->settings = AppStateTestAccess::Screen(state).settings;
  expected->reserved = page_->ReservedBlock();
  EXPECT_TRUE(bytes == BuildBackupFile(*expected));
}

TEST_F(SupportPage, FailureToWriteIsReportedAndKeepsTheOldFile) {
  FillState(1);
  // A folder that does not exist, and a name taken by a folder.
  fs::create_directories(folder_ / "taken.cfg");
  for (const fs::path& target : {folder_ / "missing" / "a.cfg", folder_ / "taken.cfg"}) {
    SCOPED_TRACE(target.string());
    std::wstring shown;
    WhenWindowOpens(L"Info Box", [&](HWND box) { shown = AnswerMessageBox(box, IDOK); });
    EXPECT_FALSE(page_->ExportTo(target.wstring()));
    EXPECT_NE(shown.find(L"could not be written"), std::wstring::npos) << std::string(shown.begin(), shown.end());
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "taken.cfg"));
}

// The failure reports speak the chosen language; English stands in for a file without them.
TEST_F(SupportPage, FailureReportsComeFromTheLanguageFile) {
  FillState(1);
  const fs::path missing = folder_ / "missing" / "a.cfg";
  const fs::path notBackup = folder_ / "short.cfg";
  WriteBytes(notBackup, std::vector<uint8_t>(640, 0x11));
  const struct {
    StringId id;
    std::function<bool()> fails;
  } reports[] = {
      {StringId::str_backup_writefailed, [&] { return page_->ExportTo(missing.wstring()); }},
      {StringId::str_backup_unreadable, [&] { return page_->ImportFrom(missing.wstring()); }},
      {StringId::str_backup_notbackup, [&] { return page_->ImportFrom(notBackup.wstring()); }},
  };
  auto shownFor = [](const auto& report) {
    std::wstring shown;
    WhenWindowOpens(L"Info Box", [&](HWND box) { shown = AnswerMessageBox(box, IDOK); });
    EXPECT_FALSE(report.fails());
    return std::u16string(shown.begin(), shown.end());
  };
  ASSERT_TRUE(LoadLanguageFile(LanguageFilePath(TheAppState().programFolder, 5)));  // German
  for (const auto& report : reports) {
    SCOPED_TRACE(StringIdName(report.id));
    const std::u16string german = GetText(report.id);
    ASSERT_FALSE(german.empty());
    EXPECT_NE(german, EnglishFallbackText(report.id));
    EXPECT_NE(shownFor(report).find(german), std::u16string::npos);
    SetText(report.id, u"");  // a file without the text
    EXPECT_NE(shownFor(report).find(EnglishFallbackText(report.id)), std::u16string::npos);
  }
}

TEST_F(SupportPage, ImportRestoresEveryAreaAndTellsTheKeyboardPage) {
  MemoryRegistry registry;
  const KeyMap factory = BuildFactoryKeyMap();
  ProfileStore store(registry, folder_, factory);
  store.EnsureProfiles();
  TheAppState().profileStore = &store;

  FillState(4);
  SetCurrentLanguageIndex(5);
  const std::vector<uint8_t> saved = StateBytes();
  const fs::path file = folder_ / "backup.cfg";
  ASSERT_TRUE(page_->ExportTo(file.wstring()));
  // The reserved block comes back from the file too.
  std::vector<uint8_t> withReserved = FileBytes(file);
  withReserved[kBackupReservedOffset] = 0x5A;
  withReserved[kBackupFileSize - 1] = 0xA5;
  WriteBytes(file, withReserved);

  FillState(7);
  SetCurrentLanguageIndex(2);
  ASSERT_NE(StateBytes(), saved);
  ASSERT_TRUE(page_->ImportFrom(file.wstring()));

  EXPECT_TRUE(StateBytes() == saved);
  EXPECT_EQ(page_->ReservedBlock()[0], 0x5A);
  EXPECT_EQ(page_->ReservedBlock()[kBackupReservedSize - 1], 0xA5);
  ProgramLinkTable stored{};
  ASSERT_TRUE(store.ReadProgramLinks(stored));
  EXPECT_EQ(std::memcmp(&stored, &AppStateTestAccess::Links(TheAppState()), sizeof stored), 0);
  // The keyboard page switches to the backup's language, then shows the new data.
  const auto language = PageHost().Take(0x401);
  ASSERT_EQ(language.size(), 1u);
  EXPECT_EQ(language[0].wParam, 0x110u);
  EXPECT_EQ(language[0].lParam, 5);
  EXPECT_EQ(PageHost().Take(0x807).size(), 1u);
  TheAppState().profileStore = nullptr;
}

TEST_F(SupportPage, AFileThatIsNoBackupChangesNothing) {
  FillState(2);
  const std::vector<uint8_t> before = StateBytes();
  const fs::path good = folder_ / "good.cfg";
  ASSERT_TRUE(page_->ExportTo(good.wstring()));
  const std::vector<uint8_t> backup = FileBytes(good);
  std::vector<uint8_t> longer = backup;
  longer.push_back(0);
  std::vector<uint8_t> random(kBackupFileSize - 1);
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"empty.cfg", {}},
      {"short.cfg", std::vector<uint8_t>(backup.begin(), backup.begin() + 640)},
      {"long.cfg", longer},
      {"profile.cfg", std::vector<uint8_t>(kProfileFileSize, 0x11)},
      {"random.cfg", random},
  };
  FillState(6);
  const std::vector<uint8_t> current = StateBytes();
  ASSERT_NE(current, before);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    WriteBytes(folder_ / f.name, f.bytes);
    std::wstring shown;
    WhenWindowOpens(L"Info Box", [&](HWND box) { shown = AnswerMessageBox(box, IDOK); });
    EXPECT_FALSE(page_->ImportFrom((folder_ / f.name).wstring()));
    EXPECT_NE(shown.find(L"not a configuration backup"), std::wstring::npos);
    EXPECT_TRUE(StateBytes() == current);
    EXPECT_TRUE(PageHost().Take(0x807).empty());
  }
}

TEST_F(SupportPage, AnUnterminatedLinkTextIsCutAtItsField) {
  FillState(5);
  const fs::path file = folder_ / "damaged.cfg";
  ASSERT_TRUE(page_->ExportTo(file.wstring()));
  std::vector<uint8_t> bytes = FileBytes(file);
  // Link 1's program: 260 letters, no terminator, straight into link 2's flag.
  for (std::size_t u = 0; u < kTextFieldUnits; ++u) {
    bytes[kBackupProgramLinksOffset + 524 + 4 + u * 2] = 'Q';
    bytes[kBackupProgramLinksOffset + 524 + 4 + u * 2 + 1] = 0;
  }
  WriteBytes(file, bytes);
  ASSERT_TRUE(page_->ImportFrom(file.wstring()));
  EXPECT_EQ(ReadTextField(AppStateTestAccess::Links(TheAppState())[1].program), std::u16string(259, u'Q'));
  EXPECT_EQ(AppStateTestAccess::Links(TheAppState())[2].linkOn, (2u + 5u) % 2);
}

TEST_F(SupportPage, WebAddressComesFromTheSettingsFile) {
  fs::remove(support_test::SettingsFile());
  EXPECT_EQ(page_->WebAddress(), L"https://www.example.com/support/");
  std::ofstream(support_test::SettingsFile()) << "[languagetype]\nvalue=2\n[support]\nwebsite=https://help.example.org/z38\n";
  EXPECT_EQ(page_->WebAddress(), L"https://help.example.org/z38");
  fs::remove(support_test::SettingsFile());
}

TEST(AboutBox, ShowsNameVersionAndOk) {
  test::HostWindow& host = PageHost();
  std::wstring line;
  bool hasIcon = false;
  WhenWindowOpens(L"About TavixZ91KbConfig", [&](HWND box) {
    ::RedrawWindow(box, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::PumpFor(100);
    test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"about_box.png");
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t text[100] = {};
      ::GetWindowTextW(child, text, 100);
      if (std::wstring(text).find(L"Version") != std::wstring::npos) line = text;
      if ((::GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        hasIcon = ::SendMessageW(child, STM_GETICON, 0, 0) != 0;
    }
    ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  ShowAboutBox(&host);
  EXPECT_EQ(line, L"TavixZ91KbConfig, Version 1.0");
  EXPECT_TRUE(hasIcon);

  // The system menu's entry that opens it, on a window that has a system menu.
  CWnd framed;
  ASSERT_TRUE(framed.CreateEx(0, nullptr, L"Framed", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0));
  AddAboutMenuEntry(framed);
  HMENU menu = ::GetSystemMenu(framed, FALSE);
  wchar_t entry[64] = {};
  EXPECT_GT(::GetMenuStringW(menu, kAboutCommand, entry, 64, MF_BYCOMMAND), 0);
  EXPECT_STREQ(entry, L"&About TavixZ91KbConfig...");
  framed.DestroyWindow();
}

}  // namespace

namespace {

BOOL CALLBACK FindVisibleEdit(HWND child, LPARAM found) {
  wchar_t name[16] = {};
  ::GetClassNameW(child, name, 16);
  if (_wcsicmp(name, L"Edit") != 0 || !::IsWindowVisible(child)) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

// Types a path into the file name field of an open file dialog and confirms it.
void TypeFileNameAndConfirm(HWND dialog, const std::wstring& path) {
  HWND edit = nullptr;
  ::EnumChildWindows(dialog, &FindVisibleEdit, reinterpret_cast<LPARAM>(&edit));
  ASSERT_NE(edit, nullptr);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  ::SendMessageW(edit, WM_CLEAR, 0, 0);
  for (wchar_t c : path) ::SendMessageW(edit, WM_CHAR, c, 1);
  ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

TEST_F(SupportPage, ExportAndImportThroughTheFileDialogs) {
  FillState(8);
  const std::vector<uint8_t> saved = StateBytes();
  const fs::path file = folder_ / "typed.cfg";
  std::wstring title;
  WhenWindowOpens(L"Save As", [&](HWND dialog) { TypeFileNameAndConfirm(dialog, file.wstring()); });
  ::SendMessageW(page_->Button(kExportButton), BM_CLICK, 0, 0);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), kBackupFileSize);

  FillState(9);
  WhenWindowOpens(L"Open", [&](HWND dialog) { TypeFileNameAndConfirm(dialog, file.wstring()); });
  ::SendMessageW(page_->Button(kImportButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(StateBytes() == saved);
  EXPECT_EQ(PageHost().Take(0x807).size(), 1u);
}

}  // namespace
