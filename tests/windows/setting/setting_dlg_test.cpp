#include <gtest/gtest.h>

#include "../../common/app_state_access.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/list_item_data.h"
#include "device/hook_library.h"
#include "dialogs/dlg_advance.h"
#include "dialogs/dlg_base.h"
#include "dialogs/dlg_macro_set.h"
#include "dialogs/dlg_single_combo.h"
#include "dialogs/setting_dlg.h"
#include "framework/focus_ring.h"
#include "i18n/text_table.h"
#include "macros/macro_record.h"
#include "macros/macro_store.h"
#include "model/key_codes.h"
#include "model/memory_registry.h"
#include "session/app_state.h"
#include "window_test_support.h"

namespace {

constexpr int kKeyA = 50;

// The hook library is a stub that records its calls ("install;parent 1234;filter;on;...").
std::string TakeHookLog() {
  static bool bound = TheHookLibrary().Bind(L"hook_record_stub.dll");
  EXPECT_TRUE(bound);
  using Take = const char*(__cdecl*)();
  auto take = reinterpret_cast<Take>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"hook_record_stub.dll"), "TakeStubLog")));
  return take != nullptr ? take() : "";
}

// Steps run one after another on a timer that the dialog's own modal loop dispatches, so
// that messages posted by one step pass through that loop before the next step looks.
std::vector<std::function<void(CSettingDlg&)>> g_steps;
std::size_t g_nextStep = 0;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND window = ::FindWindowW(nullptr, L"TavixZ91Setting");
  if (window == nullptr || !::IsWindowVisible(window) || g_nextStep >= g_steps.size()) return;
  auto* dialog = dynamic_cast<CSettingDlg*>(CWnd::FromHandle(window));
  if (dialog == nullptr) return;
  auto step = g_steps[g_nextStep++];
  step(*dialog);
}

struct DialogRun {
  INT_PTR result;
  std::size_t stepsRun;
};

DialogRun RunDialog(CSettingDlg& dialog, std::vector<std::function<void(CSettingDlg&)>> steps) {
  g_steps = std::move(steps);
  g_nextStep = 0;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 40, &RunStep);
  const INT_PTR result = dialog.DoModal();
  ::KillTimer(nullptr, timer);
  return {result, g_nextStep};
}

void Click(CSettingDlg& dialog, CSettingDlg::ButtonIndex which) {
  CGDIBitmapBtn& button = dialog.Button(which);
  ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.m_hWnd));
}

void ClickChild(CWnd& parent, CWnd& button) {
  ::SendMessageW(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.m_hWnd));
}

// A key report of the hook library to the single-combination editor, through the queue.
void Report(CSettingDlg& dialog, UINT virtualKey, UINT flags) {
  ::PostMessageW(dialog.Combo()->m_hWnd, HookLibrary::kKeyEventMessage, virtualKey, flags);
}

void PostKey(HWND window, UINT virtualKey) {
  ::PostMessageW(window, WM_KEYDOWN, virtualKey, 1);
  ::PostMessageW(window, WM_CHAR, virtualKey, 1);
  ::PostMessageW(window, WM_KEYUP, virtualKey, 0xC0000001);
}

class SettingDialog : public testing::Test {
 protected:
  void SetUp() override {
    SetText(StringId::str_close, u"Close window");
    SetText(StringId::str_OK, u"OK");
    AppState& state = TheAppState();
    state.factoryKeyMap = BuildFactoryKeyMap();
    AppStateTestAccess::Screen(state).keyMap = state.factoryKeyMap;
    state.macroStore = &store_;
    TakeHookLog();
  }
  void TearDown() override { TheAppState().macroStore = nullptr; }

  void AddMacro(uint32_t id, const char16_t* name) {
    const std::vector<EventItem> events{MakeEventItem(kItemPress, 0x41), MakeEventItem(kItemRelease, 0x41)};
    auto record = BuildMacroRecord(events, name, id, u"1");
    ASSERT_TRUE(record);
    ASSERT_TRUE(store_.Save(*record));
  }

  MemoryRegistry registry_;
  MacroStore store_{registry_};
};

TEST_F(SettingDialog, OpensOnTheSingleCombinationPageWithCaptureOn) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  std::string opened;
  HWND comboWindow = nullptr;
  const DialogRun run = RunDialog(dialog, {
      [&](CSettingDlg& d) {
        opened = TakeHookLog();
        comboWindow = d.Combo()->m_hWnd;
        EXPECT_EQ(d.PageState(), CSettingDlg::kPageCombo);
        EXPECT_TRUE(d.Combo()->IsWindowVisible());
        EXPECT_FALSE(d.Base()->IsWindowVisible());
        EXPECT_FALSE(d.Macro()->IsWindowVisible());
        EXPECT_FALSE(d.Advanced()->IsWindowVisible());
        EXPECT_EQ(d.Button(CSettingDlg::kComboTab).m_selected, 1);
        EXPECT_EQ(d.Button(CSettingDlg::kBaseTab).m_selected, 0);
        EXPECT_EQ(d.CurrentFunctionText(), L"A");
        const RECT window = d.GetWindowRect();
        EXPECT_EQ(window.right - window.left, 414);  // no skins here: the layout's size
        EXPECT_EQ(d.Combo()->GetWindowText(), L"TavixZ91KbSingleCombDlg");
        EXPECT_EQ(d.Base()->GetWindowText(), L"TavixZ91KbBaseDlg");
        EXPECT_EQ(d.Macro()->GetWindowText(), L"TavixZ91KbMacrosetDlg");
        EXPECT_EQ(d.Advanced()->GetWindowText(), L"TavixZ91KbAdvanceDlg");
        Click(d, CSettingDlg::kBaseTab);
        EXPECT_EQ(TakeHookLog(), "off;");
        EXPECT_TRUE(d.Base()->IsWindowVisible());
        EXPECT_FALSE(d.Combo()->IsWindowVisible());
        Click(d, CSettingDlg::kComboTab);
        Click(d, CSettingDlg::kClose);
      },
  });
  EXPECT_EQ(run.result, IDCANCEL);
  char parent[40];
  std::snprintf(parent, sizeof parent, "parent %x", static_cast<unsigned>(
                                                         reinterpret_cast<uintptr_t>(comboWindow)));
  EXPECT_EQ(opened, std::string("install;") + parent + ";filter;on;");
  EXPECT_EQ(TakeHookLog(), std::string(parent) + ";filter;on;off;");
}

// Mend: Enter and Esc reach the dialog as commands 1 and 2 that no button sent. Enter is
// nothing; Esc, Alt+F4, WM_CLOSE and command 2 are the close button: Cancel, capture off.
TEST_F(SettingDialog, EveryWayOutButOkLeavesTheKeyAndSwitchesCaptureOff) {
  struct Way {
    const char* name;
    std::function<void(CSettingDlg&)> leave;
  };
  const Way ways[] = {
      {"Esc", [](CSettingDlg& d) { PostKey(d.m_hWnd, VK_ESCAPE); }},
      {"Alt+F4", [](CSettingDlg& d) { ::PostMessageW(d.m_hWnd, WM_SYSKEYDOWN, VK_F4, 0x20000001); }},
      {"WM_CLOSE", [](CSettingDlg& d) { ::PostMessageW(d.m_hWnd, WM_CLOSE, 0, 0); }},
      {"command 2", [](CSettingDlg& d) { ::PostMessageW(d.m_hWnd, WM_COMMAND, IDCANCEL, 0); }},
      {"close button", [](CSettingDlg& d) { Click(d, CSettingDlg::kClose); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    CSettingDlg dialog(&test::SharedHost());
    dialog.m_result.keyIndex = kKeyA;
    const DialogRun run = RunDialog(dialog, {
        [](CSettingDlg& d) {
          Report(d, 0xA2, 0x00);
          Report(d, 'C', 0x00);
        },
        [&](CSettingDlg& d) {
          EXPECT_EQ(d.Combo()->Capture().Code(), 0x00060100u);
          TakeHookLog();
          way.leave(d);
        },
        [](CSettingDlg& d) { Click(d, CSettingDlg::kClose); },  // only if the way did not end it
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(run.stepsRun, 2u);
    EXPECT_EQ(dialog.m_result.code, 0u);
    EXPECT_EQ(TakeHookLog(), "off;");
  }
}

TEST_F(SettingDialog, EnterAndSpaceNeitherEndTheDialogNorPressAButton) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  const DialogRun run = RunDialog(dialog, {
      [](CSettingDlg& d) {
        Report(d, 0xA2, 0x00);
        Report(d, 'C', 0x00);
        PostKey(d.m_hWnd, VK_RETURN);
        PostKey(d.Combo()->m_hWnd, VK_RETURN);
        PostKey(d.Button(CSettingDlg::kMacroTab).m_hWnd, VK_SPACE);
        PostKey(d.Button(CSettingDlg::kOk).m_hWnd, VK_SPACE);
      },
      [](CSettingDlg& d) {
        // The command the dialog manager would send for Enter: not from the OK button.
        ::SendMessageW(d.m_hWnd, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(d.PageState(), CSettingDlg::kPageCombo);
        EXPECT_TRUE(d.Combo()->IsWindowVisible());
        Click(d, CSettingDlg::kOk);
      },
  });
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.stepsRun, 2u);
  EXPECT_EQ(dialog.m_result.code, 0x00060100u);
}

// With the keyboard alone: the combination typed, then Enter on the focused OK button presses
// it, and the Enter the hook reports meanwhile is no part of the combination.
TEST_F(SettingDialog, EnterOnTheFocusedOkButtonPressesIt) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  const DialogRun run = RunDialog(dialog, {
      [](CSettingDlg& d) {
        Report(d, 0xA2, 0x00);
        Report(d, 'C', 0x00);
        Report(d, 'C', 0x80);
        Report(d, 0xA2, 0x80);
      },
      [](CSettingDlg& d) {
        // The focus went there with Tab: the keyboard is in use.
        ShowFocusRings(true);
        HWND ok = d.Button(CSettingDlg::kOk).m_hWnd;
        ::SetFocus(ok);
        Report(d, VK_RETURN, 0x00);
        PostKey(ok, VK_RETURN);
      },
      [](CSettingDlg& d) { Click(d, CSettingDlg::kClose); },
  });
  ShowFocusRings(false);
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(run.stepsRun, 2u);
  EXPECT_EQ(dialog.m_result.code, 0x00060100u);
}

// The hook's reports as Wine cannot make them (xdotool's right-hand modifiers arrive as
// left-hand ones first, and the 0x20 flag never appears), posted as message 0x40A.
TEST_F(SettingDialog, SingleCombinationFromPostedHookReports) {
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, UINT>> reports;
    uint32_t code;
  };
  const Case cases[] = {
      {"held left Ctrl repeating, then C", {{0xA2, 0}, {0xA2, 0}, {0xA2, 0}, {'C', 0}, {'C', 0x80}, {0xA2, 0x80}},
       0x00060100},
      {"right Ctrl (extended) after its left-hand report",
       {{0xA2, 0x00}, {0xA3, 0x01}, {'C', 0x00}, {0xA3, 0x81}, {0xA2, 0x80}}, 0x00060100},
      {"Alt with the 0x20 flag, then F4", {{0xA4, 0x20}, {0x73, 0x20}, {0x73, 0xA0}, {0xA4, 0x80}}, 0x003D0400},
      {"injected Shift (0x10) and Ctrl, then A", {{0xA0, 0x10}, {0xA2, 0x10}, {'A', 0x10}}, 0x00040300},
      {"right Win (0x5C) alone", {{0x5C, 0x01}, {0x5C, 0x81}}, 0x00E30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSettingDlg dialog(&test::SharedHost());
    dialog.m_result.keyIndex = kKeyA;
    const DialogRun run = RunDialog(dialog, {
        [&](CSettingDlg& d) {
          for (const auto& [key, flags] : c.reports) Report(d, key, flags);
        },
        [](CSettingDlg& d) { Click(d, CSettingDlg::kOk); },
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.m_result.code, c.code) << std::hex << dialog.m_result.code;
  }
}

TEST_F(SettingDialog, ModifierButtonsFlipTheirSwitches) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  RunDialog(dialog, {
      [](CSettingDlg& d) {
        CDlgSingleCombo& combo = *d.Combo();
        ClickChild(combo, combo.ModifierButton(kComboAlt));
        ClickChild(combo, combo.ModifierButton(kComboCtrl));
        EXPECT_EQ(combo.ModifierButton(kComboAlt).m_selected, 1);
        EXPECT_EQ(combo.Capture().Code(), 0x00E20000u);  // Alt's usage; Ctrl is dropped
        ClickChild(combo, combo.ModifierButton(kComboCtrl));
        EXPECT_EQ(combo.ModifierButton(kComboCtrl).m_selected, 0);
        Report(d, 0xA2, 0x00);  // the hook's press shows on the button too
      },
      [](CSettingDlg& d) {
        EXPECT_EQ(d.Combo()->ModifierButton(kComboCtrl).m_selected, 1);
        Click(d, CSettingDlg::kOk);
      },
  });
  EXPECT_EQ(dialog.m_result.code, 0x00E20000u);
}

TEST_F(SettingDialog, DisableHidesThePagesAndGivesFifteen) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  const DialogRun run = RunDialog(dialog, {
      [](CSettingDlg& d) {
        Report(d, 0xA2, 0x00);
        Report(d, 'C', 0x00);
      },
      [](CSettingDlg& d) {
        TakeHookLog();
        Click(d, CSettingDlg::kDisable);
        EXPECT_TRUE(d.Disabled());
        // Capture ends with the switch: keys typed while disabled go nowhere.
        EXPECT_EQ(TakeHookLog(), "off;");
        for (auto tab : {CSettingDlg::kComboTab, CSettingDlg::kMacroTab, CSettingDlg::kBaseTab,
                         CSettingDlg::kAdvancedTab}) {
          EXPECT_EQ(d.Button(tab).m_selected, 0);
        }
        EXPECT_FALSE(d.Combo()->IsWindowVisible());
        EXPECT_FALSE(d.Base()->IsWindowVisible());
        Click(d, CSettingDlg::kComboTab);  // pages stay hidden while disabled, capture stays off
        EXPECT_FALSE(d.Combo()->IsWindowVisible());
        EXPECT_EQ(d.PageState(), CSettingDlg::kPageCombo);
        EXPECT_EQ(TakeHookLog().find("on;"), std::string::npos);
        // Switching it off again shows the combination page without capture (state 1).
        Click(d, CSettingDlg::kDisable);
        EXPECT_EQ(d.PageState(), CSettingDlg::kPageComboNoCapture);
        EXPECT_TRUE(d.Combo()->IsWindowVisible());
        EXPECT_EQ(TakeHookLog(), "off;");
        Click(d, CSettingDlg::kDisable);
        Click(d, CSettingDlg::kOk);
      },
  });
  EXPECT_EQ(run.result, IDOK);
  EXPECT_EQ(dialog.m_result.code, kDisabledKeyCode);
}

TEST_F(SettingDialog, RestoreGivesTheFactoryCode) {
  AppStateTestAccess::Screen(TheAppState()).keyMap[kKeyA] = 0x00060100;
  uint32_t code = 0;
  std::u16string text = u"old";
  g_steps = {[](CSettingDlg& d) {
    EXPECT_EQ(d.CurrentFunctionText(), L"Copy");
    TakeHookLog();
    Click(d, CSettingDlg::kRestore);
  }};
  g_nextStep = 0;
  SetText(StringId::str_copy, u"Copy");
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 40, &RunStep);
  EXPECT_TRUE(RunKeySettingDialog(&test::SharedHost(), kKeyA, code, text));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(code, TheAppState().factoryKeyMap[kKeyA]);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(TakeHookLog(), "off;");
}

// Mend: the lists select every row they add; after filling none is selected, so OK
// without a choice ends like Cancel.
TEST_F(SettingDialog, ListPagesStartWithoutAChoice) {
  AddMacro(0x1111, u"First");
  AddMacro(0x2222, u"Second");
  for (auto tab : {CSettingDlg::kBaseTab, CSettingDlg::kMacroTab}) {
    CSettingDlg dialog(&test::SharedHost());
    dialog.m_result.keyIndex = kKeyA;
    const DialogRun run = RunDialog(dialog, {
        [&](CSettingDlg& d) {
          EXPECT_EQ(d.Base()->List().GetCount(), 25);
          EXPECT_EQ(d.Base()->List().GetCurSel(), -1);
          EXPECT_EQ(d.Macro()->List().GetCount(), 2);
          EXPECT_EQ(d.Macro()->List().GetCurSel(), -1);
          Click(d, tab);
          Click(d, CSettingDlg::kOk);
        },
    });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(dialog.m_result.code, 0u);
  }
}

TEST_F(SettingDialog, BasicRowGivesItsCode) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = 5;
  RunDialog(dialog, {[](CSettingDlg& d) {
    Click(d, CSettingDlg::kBaseTab);
    CListBoxEx& list = d.Base()->List();
    EXPECT_EQ(list.GetText(0), L"Close window");
    EXPECT_EQ(list.RowHeight(), 16);
    EXPECT_FALSE(list.RenameEnabled());
    list.SetCurSel(22);
    Click(d, CSettingDlg::kOk);
  }});
  EXPECT_EQ(dialog.m_result.code, 0xC1050003u);
}

TEST_F(SettingDialog, MacroRowGivesCodeEightAndItsId) {
  AddMacro(0x1111, u"First");
  AddMacro(0x00CD0000, u"Second");  // ids are 24-bit; a low word of zero
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  RunDialog(dialog, {[](CSettingDlg& d) {
    Click(d, CSettingDlg::kMacroTab);
    CListBoxEx& list = d.Macro()->List();
    const int row = list.GetText(0) == L"Second" ? 0 : 1;
    EXPECT_EQ(list.GetItemData(row), 0x00CD0000u);
    list.SetCurSel(row);
    Click(d, CSettingDlg::kOk);
  }});
  EXPECT_EQ(dialog.m_result.code, 8u);
  uint32_t id = 0;
  std::memcpy(&id, dialog.m_result.text.data(), sizeof id);
  EXPECT_EQ(id, 0x00CD0000u);
}

TEST_F(SettingDialog, AdvancedRowGivesItsCodeAndPath) {
  CSettingDlg dialog(&test::SharedHost());
  dialog.m_result.keyIndex = kKeyA;
  RunDialog(dialog, {[](CSettingDlg& d) {
    Click(d, CSettingDlg::kAdvancedTab);
    CDlgAdvance& advanced = *d.Advanced();
    ClickChild(advanced, advanced.Selector(1));
    EXPECT_EQ(advanced.Selector(1).m_selected, 1);
    advanced.SetPath(1, L"C:\\Games\\game.exe");
    EXPECT_EQ(advanced.PathField(1).Caption(), L"C:\\Games\\game.exe");
    EXPECT_EQ(advanced.PathField(1).ToolTipText(), L"C:\\Games\\game.exe");
    ClickChild(advanced, advanced.PathField(1));  // a single click does nothing
    ClickChild(advanced, advanced.Selector(2));
    ClickChild(advanced, advanced.Selector(1));
    EXPECT_EQ(advanced.Selector(2).m_selected, 0);
    EXPECT_EQ(advanced.Selector(1).m_selected, 1);
    Click(d, CSettingDlg::kOk);
  }});
  EXPECT_EQ(dialog.m_result.code, 0xC7320003u);
  EXPECT_EQ(ResultText(dialog.m_result), u"C:\\Games\\game.exe");

  // The sound row chosen without a path: nothing qualifies, the dialog ends like Cancel.
  CSettingDlg second(&test::SharedHost());
  second.m_result.keyIndex = kKeyA;
  const DialogRun run = RunDialog(second, {[](CSettingDlg& d) {
    Click(d, CSettingDlg::kAdvancedTab);
    d.Advanced()->SetPath(1, L"C:\\Games\\game.exe");
    ClickChild(*d.Advanced(), d.Advanced()->Selector(0));
    Click(d, CSettingDlg::kOk);
  }});
  EXPECT_EQ(run.result, IDCANCEL);
}

}  // namespace
