#include "support_test_support.h"

#include "dialogs/msg_box.h"
#include "session/app_state.h"

namespace support_test {

namespace fs = std::filesystem;

test::HostWindow& PageHost() {
  static test::HostWindow* host = new test::HostWindow({0x70A, 0x806, 0x807, 0x401}, RECT{0, 0, 980, 500});
  return *host;
}

void ResetPageHost() {
  test::Pump();
  PageHost().received.clear();
}

const fs::path& ProgramFolder() {
  static const fs::path folder = [] {
    const fs::path root = test::TempFolder(L"tavix_support_program");
    const fs::path skins = L"Z:" TAVIX_SKINS_DIR;
    fs::create_directories(root / "skins");
    fs::create_directories(root / "language");
    std::error_code ignored;
    for (const wchar_t* name : {L"support_normal.bmp", L"support_down.bmp", L"support_over.bmp"}) {
      fs::copy_file(skins / name, root / "skins" / name, fs::copy_options::overwrite_existing, ignored);
    }
    const fs::path languages = L"Z:" TAVIX_LANGUAGE_SOURCE_DIR;
    for (const wchar_t* name : {L"en.xml", L"ger.xml"}) {
      fs::copy_file(languages / name, root / "language" / name, fs::copy_options::overwrite_existing, ignored);
    }
    return root;
  }();
  const std::wstring text = folder.wstring() + L"\\";
  TheAppState().programFolder.assign(text.begin(), text.end());
  return folder;
}

fs::path SettingsFile() { return ProgramFolder() / "skins" / "languagetype.ini"; }

namespace {

const wchar_t* g_title = nullptr;
std::function<void(HWND)> g_action;

void CALLBACK ActWhenOpen(HWND, UINT, UINT_PTR id, DWORD) {
  HWND window = ::FindWindowW(nullptr, g_title);
  if (window == nullptr || !::IsWindowVisible(window)) return;
  ::KillTimer(nullptr, id);
  auto action = std::move(g_action);
  g_action = nullptr;
  if (action) action(window);
}

}  // namespace

void WhenWindowOpens(const wchar_t* title, std::function<void(HWND)> action) {
  g_title = title;
  g_action = std::move(action);
  ::SetTimer(nullptr, 0, 30, &ActWhenOpen);
}

std::wstring AnswerMessageBox(HWND box, int buttonId) {
  std::wstring text;
  if (auto* messageBox = dynamic_cast<CMsgBox*>(CWnd::FromHandle(box))) text = messageBox->MessageText();
  ::SendMessageW(::GetDlgItem(box, buttonId), BM_CLICK, 0, 0);
  return text;
}

}  // namespace support_test
