#include "framework/control_requests.h"

#include <array>

namespace {

// Message numbers of the system's controls (the same on every Windows).
constexpr unsigned kSetRedraw = 0x000B, kSetText = 0x000C, kSetFont = 0x0030, kNotify = 0x004E;
constexpr unsigned kCommand = 0x0111, kHScroll = 0x0114, kVScroll = 0x0115;
constexpr unsigned kCut = 0x0300, kPaste = 0x0302, kClear = 0x0303, kUndo = 0x0304;
constexpr std::uintptr_t kIdOk = 1, kIdCancel = 2;

struct Range {
  unsigned first, last;  // inclusive
  std::array<unsigned, 20> queries;  // messages of the range that only read (0: unused)
};

// Edit: EM_GETSEL, GETRECT, GETMODIFY, GETLINECOUNT, LINEINDEX, GETHANDLE, GETTHUMB, LINELENGTH,
// GETLINE, CANUNDO, LINEFROMCHAR, GETFIRSTVISIBLELINE, GETWORDBREAKPROC, GETPASSWORDCHAR,
// GETMARGINS, GETLIMITTEXT, POSFROMCHAR, CHARFROMPOS, GETIMESTATUS.
constexpr Range kEdit{0x00B0, 0x00DA, {0xB0, 0xB2, 0xB8, 0xBA, 0xBB, 0xBD, 0xBE, 0xC1, 0xC4, 0xC6, 0xC9, 0xCE, 0xD1,
                                       0xD2, 0xD4, 0xD5, 0xD6, 0xD7, 0xD9}};
// List box: LB_GETSEL, GETCURSEL, GETTEXT, GETTEXTLEN, GETCOUNT, GETTOPINDEX, FINDSTRING,
// GETSELCOUNT, GETSELITEMS, GETHORIZONTALEXTENT, GETITEMRECT, GETITEMDATA, GETANCHORINDEX,
// GETCARETINDEX, GETITEMHEIGHT, FINDSTRINGEXACT, GETLOCALE, ITEMFROMPOINT, GETLISTBOXINFO.
constexpr Range kListBox{0x0180, 0x01B3, {0x187, 0x188, 0x189, 0x18A, 0x18B, 0x18E, 0x18F, 0x190, 0x191, 0x193,
                                          0x198, 0x199, 0x19D, 0x19F, 0x1A1, 0x1A2, 0x1A6, 0x1A9, 0x1B2}};
// Combo box: CB_GETEDITSEL, GETCOUNT, GETCURSEL, GETLBTEXT, GETLBTEXTLEN, FINDSTRING, GETITEMDATA,
// GETDROPPEDCONTROLRECT, GETITEMHEIGHT, GETEXTENDEDUI, GETDROPPEDSTATE, FINDSTRINGEXACT,
// GETLOCALE, GETTOPINDEX, GETHORIZONTALEXTENT, GETDROPPEDWIDTH, GETCOMBOBOXINFO.
constexpr Range kComboBox{0x0140, 0x0165, {0x140, 0x146, 0x147, 0x148, 0x149, 0x14C, 0x150, 0x152, 0x154, 0x156,
                                           0x157, 0x158, 0x15A, 0x15B, 0x15D, 0x15F, 0x164}};
// Button: BM_GETCHECK, GETSTATE, GETIMAGE.
constexpr Range kButton{0x00F0, 0x00F8, {0xF0, 0xF2, 0xF6}};
// Static: STM_GETICON, GETIMAGE.
constexpr Range kStatic{0x0170, 0x0173, {0x171, 0x173}};
// Scroll bar: SBM_GETPOS, GETRANGE, GETSCROLLINFO, GETSCROLLBARINFO.
constexpr Range kScrollBar{0x00E0, 0x00EB, {0xE1, 0xE3, 0xEA, 0xEB}};

bool ChangesIn(const Range& range, unsigned message) {
  if (message < range.first || message > range.last) return false;
  for (const unsigned query : range.queries)
    if (query != 0 && query == message) return false;
  return true;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view name, std::u16string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Lower(name[i]) != lower[i]) return false;
  return true;
}

}  // namespace

ControlFamily ControlFamilyOfClass(std::u16string_view className) {
  const std::size_t bang = className.rfind(u'!');
  if (bang != std::u16string_view::npos) className.remove_prefix(bang + 1);
  struct Named {
    std::u16string_view name;
    ControlFamily family;
  };
  static constexpr Named kClasses[] = {
      {u"edit", ControlFamily::Edit},           {u"listbox", ControlFamily::ListBox},
      {u"combolbox", ControlFamily::ListBox},   {u"combobox", ControlFamily::ComboBox},
      {u"button", ControlFamily::Button},       {u"static", ControlFamily::Static},
      {u"scrollbar", ControlFamily::ScrollBar},
  };
  for (const Named& named : kClasses)
    if (SameName(className, named.name)) return named.family;
  return ControlFamily::None;
}

bool ChangesControl(ControlFamily family, unsigned message) {
  if (family == ControlFamily::None) return false;
  switch (message) {
    case kSetRedraw:
    case kSetText:
    case kSetFont:
      return true;
    default:
      break;
  }
  switch (family) {
    case ControlFamily::Edit:
      return ChangesIn(kEdit, message) || message == kCut || message == kPaste || message == kClear || message == kUndo;
    case ControlFamily::ListBox:
      return ChangesIn(kListBox, message);
    case ControlFamily::ComboBox:
      // A combo box's own edit takes the edit's requests through it.
      return ChangesIn(kComboBox, message) || message == kCut || message == kPaste || message == kClear ||
             message == kUndo;
    case ControlFamily::Button:
      return ChangesIn(kButton, message);
    case ControlFamily::Static:
      return ChangesIn(kStatic, message);
    case ControlFamily::ScrollBar:
      return ChangesIn(kScrollBar, message);
    case ControlFamily::None:
      break;
  }
  return false;
}

bool MayChangeAControl(unsigned message) {
  for (const ControlFamily family : {ControlFamily::Edit, ControlFamily::ListBox, ControlFamily::ComboBox,
                                     ControlFamily::Button, ControlFamily::Static, ControlFamily::ScrollBar})
    if (ChangesControl(family, message)) return true;
  return false;
}

bool ReportsControlUse(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, bool takesMenuCommands) {
  switch (message) {
    case kCommand:
      return lParam != 0 || !takesMenuCommands || (wParam & 0xFFFF) == kIdOk;
    case kNotify:
      return true;
    case kHScroll:
    case kVScroll:
      return lParam != 0;
    default:
      return false;
  }
}

bool IsDialogCancel(unsigned message, std::uintptr_t wParam) { return message == kCommand && wParam == kIdCancel; }
