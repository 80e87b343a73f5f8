#include "framework/control_requests.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlRequests, ClassNamesNameTheirFamily) {
  struct Case {
    const char16_t* name;
    ControlFamily family;
  };
  for (const Case& c : {Case{u"Edit", ControlFamily::Edit}, Case{u"EDIT", ControlFamily::Edit},
                        Case{u"6.0.19041.1!Edit", ControlFamily::Edit}, Case{u"ListBox", ControlFamily::ListBox},
                        Case{u"ComboLBox", ControlFamily::ListBox}, Case{u"ComboBox", ControlFamily::ComboBox},
                        Case{u"Button", ControlFamily::Button}, Case{u"Static", ControlFamily::Static},
                        Case{u"ScrollBar", ControlFamily::ScrollBar}, Case{u"TavixSkinButton", ControlFamily::None},
                        Case{u"Edit2", ControlFamily::None}, Case{u"", ControlFamily::None},
                        Case{u"#32770", ControlFamily::None}}) {
    EXPECT_EQ(ControlFamilyOfClass(c.name), c.family) << std::u16string_view(c.name).size();
  }
}

// Each control family: requests that change what it holds are told from the ones that only
// read, which screen readers and other programs may go on sending.
TEST(ControlRequests, ChangesAreToldFromQueries) {
  struct Case {
    ControlFamily family;
    unsigned message;
    bool changes;
  };
  const Case cases[] = {
      {ControlFamily::Edit, 0x000C /*WM_SETTEXT*/, true},      {ControlFamily::Edit, 0x000D /*WM_GETTEXT*/, false},
      {ControlFamily::Edit, 0x0302 /*WM_PASTE*/, true},        {ControlFamily::Edit, 0x0304 /*WM_UNDO*/, true},
      {ControlFamily::Edit, 0x00C2 /*EM_REPLACESEL*/, true},   {ControlFamily::Edit, 0x00C7 /*EM_UNDO*/, true},
      {ControlFamily::Edit, 0x00C5 /*EM_LIMITTEXT*/, true},    {ControlFamily::Edit, 0x00CF /*EM_SETREADONLY*/, true},
      {ControlFamily::Edit, 0x00B0 /*EM_GETSEL*/, false},      {ControlFamily::Edit, 0x00C4 /*EM_GETLINE*/, false},
      {ControlFamily::Edit, 0x00D5 /*EM_GETLIMITTEXT*/, false}, {ControlFamily::Edit, 0x0184, false},
      {ControlFamily::ListBox, 0x0184 /*LB_RESETCONTENT*/, true}, {ControlFamily::ListBox, 0x0186 /*SETCURSEL*/, true},
      {ControlFamily::ListBox, 0x019A /*SETITEMDATA*/, true},  {ControlFamily::ListBox, 0x0180 /*ADDSTRING*/, true},
      {ControlFamily::ListBox, 0x0182 /*DELETESTRING*/, true}, {ControlFamily::ListBox, 0x0188 /*GETCURSEL*/, false},
      {ControlFamily::ListBox, 0x0189 /*GETTEXT*/, false},     {ControlFamily::ListBox, 0x018B /*GETCOUNT*/, false},
      {ControlFamily::ListBox, 0x0199 /*GETITEMDATA*/, false}, {ControlFamily::ListBox, 0x00C2, false},
      {ControlFamily::ComboBox, 0x014E /*CB_SETCURSEL*/, true}, {ControlFamily::ComboBox, 0x014B /*RESETCONTENT*/, true},
      {ControlFamily::ComboBox, 0x0147 /*CB_GETCURSEL*/, false}, {ControlFamily::Button, 0x00F1 /*BM_SETCHECK*/, true},
      {ControlFamily::Button, 0x00F5 /*BM_CLICK*/, true},      {ControlFamily::Button, 0x00F0 /*BM_GETCHECK*/, false},
      {ControlFamily::Static, 0x0172 /*STM_SETIMAGE*/, true},  {ControlFamily::Static, 0x0173 /*STM_GETIMAGE*/, false},
      {ControlFamily::ScrollBar, 0x00E0 /*SBM_SETPOS*/, true}, {ControlFamily::ScrollBar, 0x00E1 /*GETPOS*/, false},
      {ControlFamily::Button, 0x000B /*WM_SETREDRAW*/, true},  {ControlFamily::Static, 0x0030 /*WM_SETFONT*/, true},
      {ControlFamily::None, 0x000C, false},                    {ControlFamily::None, 0x0184, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangesControl(c.family, c.message), c.changes)
        << "family " << static_cast<int>(c.family) << " message 0x" << std::hex << c.message;
    if (c.changes) {
      EXPECT_TRUE(MayChangeAControl(c.message)) << std::hex << c.message;
    }
  }
  EXPECT_FALSE(MayChangeAControl(0x000D));
  EXPECT_FALSE(MayChangeAControl(0x0400));
}

TEST(ControlRequests, ReportsOfUseAreCommandsNotificationsAndScrollsFromControls) {
  struct Case {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool menuWindow;
    bool reports;
  };
  const Case cases[] = {
      {0x0111, 0x00000005, 0x1234, false, true},  // WM_COMMAND BN_CLICKED from a control
      {0x0111, 0x00010100, 0x1234, true, true},   // a list's selection change, to a window with a menu
      {0x0111, 0x00000105, 0, false, true},       // a swatch's id without its handle
      {0x0111, 1, 0, false, true},                // IDOK with no control: an answer to a question
      {0x0111, 1, 0, true, true},                 // ... also to a window with a menu
      {0x0111, 2, 0, false, true},                // IDCANCEL
      {0x0111, 0x6001, 0, true, false},           // a menu command to the window with the menu
      {0x0111, 0x6001, 0, false, true},           // ... to any other window
      {0x004E, 0, 0x1234, false, true},           // WM_NOTIFY
      {0x0114, 4, 0x1234, false, true},           // WM_HSCROLL from a scroll bar control
      {0x0115, 4, 0, false, false},               // WM_VSCROLL of the window's own scroll bar
      {0x0010, 0, 0, false, false},               // WM_CLOSE
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportsControlUse(c.message, c.wParam, c.lParam, c.menuWindow), c.reports)
        << std::hex << c.message << " " << c.wParam << " " << c.lParam << " " << c.menuWindow;
  EXPECT_TRUE(IsDialogCancel(0x0111, 2));
  EXPECT_FALSE(IsDialogCancel(0x0111, 1));
  EXPECT_FALSE(IsDialogCancel(0x0111, 0x00050002));
}

}  // namespace
