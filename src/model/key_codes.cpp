#include "model/key_codes.h"

#include "i18n/text_table.h"

namespace {

struct FactoryEntry {
  int position;
  uint32_t code;
};

// Positions not listed hold 0 (27, 28, 35, 52, 65 and 144 to 159).
constexpr FactoryEntry kFactoryEntries[] = {
    {0, 0x001D0000},  // Z
    {1, 0x001E0000},  // 1
    {2, 0x00010002},  // built-in
    {3, 0x40170008},  // G3
    {4, 0x00E60000},  // RAlt
    {5, 0x40190008},  // G5
    {6, 0x00020002},  // built-in
    {7, 0x0003000E},  // built-in
    {8, 0x00060000},  // C
    {9, 0x00200000},  // 3
    {10, 0x00E70000},  // RWin
    {11, 0x0002000E},  // built-in
    {12, 0x00040002},  // built-in
    {13, 0x00E20004},  // consumer Mute
    {14, 0x00E40000},  // RCtrl
    {15, 0x0000000E},  // built-in
    {16, 0x00190000},  // V
    {17, 0x00220000},  // 5
    {18, 0x003E0000},  // F5
    {19, 0x40150008},  // G1
    {20, 0x00E20000},  // LAlt
    {21, 0x40180008},  // G4
    {22, 0x02260004},  // consumer AC Stop
    {23, 0x00030007},  // built-in
    {24, 0x00280000},  // Enter
    {25, 0x00230000},  // 6
    {26, 0x003F0000},  // F6
    {29, 0x00E10000},  // LShift
    {30, 0x00050000},  // B
    {31, 0x000A0000},  // G
    {32, 0x00090000},  // F
    {33, 0x003C0000},  // F3
    {34, 0x00480000},  // Pause
    {36, 0x00CD0004},  // consumer Play/Pause
    {37, 0x02270004},  // consumer AC Refresh
    {38, 0x00E00000},  // LCtrl
    {39, 0x02240004},  // consumer AC Back
    {40, 0x00870000},  // Intl1
    {41, 0x00210000},  // 4
    {42, 0x002C0000},  // Space
    {43, 0x00E30000},  // LWin
    {44, 0x00B70004},  // consumer Stop
    {45, 0x008B0000},  // Intl5
    {46, 0x008A0000},  // Intl4
    {47, 0x00880000},  // Intl2
    {48, 0x00890000},  // Intl3
    {49, 0x003D0000},  // F4
    {50, 0x00040000},  // A
    {51, 0x01920004},  // consumer AL Calculator
    {53, 0x00910000},  // Lang2
    {54, 0x00900000},  // Lang1
    {55, 0x00E50000},  // RShift
    {56, 0x00400000},  // F7
    {57, 0x00350000},  // `
    {58, 0x00160000},  // S
    {59, 0x001C0000},  // Y
    {60, 0x00130000},  // P
    {61, 0x00240000},  // 7
    {62, 0x00640000},  // NonUS backslash
    {63, 0x02250004},  // consumer AC Forward
    {64, 0x00410000},  // F8
    {65, 0x002D0000},  // -
    {66, 0x002B0000},  // Tab
    {67, 0x00180000},  // U
    {68, 0x002F0000},  // [
    {69, 0x00250000},  // 8
    {70, 0x000B0000},  // H
    {71, 0x00110000},  // N
    {72, 0x00420000},  // F9
    {73, 0x002E0000},  // =
    {74, 0x00070000},  // D
    {75, 0x000C0000},  // I
    {76, 0x00300000},  // ]
    {77, 0x00260000},  // 9
    {78, 0x00340000},  // '
    {79, 0x0000000F},  // disabled
    {80, 0x00440000},  // F11
    {81, 0x003A0000},  // F1
    {82, 0x001A0000},  // W
    {83, 0x00460000},  // PrintScreen
    {84, 0x004A0000},  // Home
    {85, 0x004C0000},  // Delete
    {86, 0x00490000},  // Insert
    {87, 0x00370000},  // .
    {88, 0x00450000},  // F12
    {89, 0x000F0000},  // L
    {90, 0x00080000},  // E
    {91, 0x00470000},  // ScrollLock
    {92, 0x004D0000},  // End
    {93, 0x004B0000},  // PageUp
    {94, 0x004E0000},  // PageDown
    {95, 0x00380000},  // /
    {96, 0x00430000},  // F10
    {97, 0x003B0000},  // F2
    {98, 0x00140000},  // Q
    {99, 0x00120000},  // O
    {100, 0x00310000},  // backslash
    {101, 0x00270000},  // 0
    {102, 0x00320000},  // NonUS#
    {103, 0x00360000},  // ,
    {104, 0x00650000},  // Application
    {105, 0x00330000},  // ;
    {106, 0x00520000},  // Up
    {107, 0x00530000},  // NumLock
    {108, 0x005F0000},  // KP7
    {109, 0x005C0000},  // KP4
    {110, 0x00590000},  // KP1
    {111, 0x00100000},  // M
    {112, 0x00290000},  // Esc
    {113, 0x000E0000},  // K
    {114, 0x00500000},  // Left
    {115, 0x00540000},  // KP/
    {116, 0x00600000},  // KP8
    {117, 0x005D0000},  // KP5
    {118, 0x005A0000},  // KP2
    {119, 0x00620000},  // KP0
    {120, 0x00150000},  // R
    {121, 0x000D0000},  // J
    {122, 0x00510000},  // Down
    {123, 0x00550000},  // KP*
    {124, 0x00610000},  // KP9
    {125, 0x005E0000},  // KP6
    {126, 0x005B0000},  // KP3
    {127, 0x00630000},  // KP.
    {128, 0x00170000},  // T
    {129, 0x002A0000},  // Backspace
    {130, 0x004F0000},  // Right
    {131, 0x00560000},  // KP-
    {132, 0x00570000},  // KP+
    {133, 0x00850000},  // KP,
    {134, 0x00580000},  // KPEnter
    {135, 0x00390000},  // CapsLock
    {136, 0x001B0000},  // X
    {137, 0x001F0000},  // 2
    {138, 0x01940004},  // consumer AL Local Machine Browser
    {139, 0x40160008},  // G2
    {140, 0x022A0004},  // consumer AC Bookmarks
    {141, 0x0001000E},  // built-in
    {142, 0x02210004},  // consumer AC Search
    {143, 0x0004000E},  // built-in
};
static_assert(std::size(kFactoryEntries) == 140);

struct NamedKey {
  uint8_t virtualKey;
  std::u16string_view name;
};

constexpr NamedKey kDisplayNames[] = {
    {0x08, u"Backspace"}, {0x09, u"Tab"}, {0x0C, u"Clr"}, {0x0D, u"Enter"}, {0x10, u"Shift"}, {0x11, u"Ctrl"},
    {0x12, u"Alt"}, {0x13, u"Pause"}, {0x14, u"CapsLock"}, {0x1B, u"Esc"}, {0x20, u"Space"}, {0x21, u"PageUp"},
    {0x22, u"PageDown"}, {0x23, u"End"}, {0x24, u"Home"}, {0x25, u"Left"}, {0x26, u"Up"}, {0x27, u"Right"},
    {0x28, u"Down"}, {0x29, u"Select"}, {0x2A, u"Print"}, {0x2B, u"Enter"}, {0x2C, u"PrtScSysRq"},
    {0x2D, u"Insert"}, {0x2E, u"Delete"}, {0x2F, u"Help"}, {0x5B, u"LWin"}, {0x5C, u"Win"}, {0x5D, u"App"},
    {0x60, u"Num 0"}, {0x61, u"Num 1"}, {0x62, u"Num 2"}, {0x63, u"Num 3"}, {0x64, u"Num 4"}, {0x65, u"Num 5"},
    {0x66, u"Num 6"}, {0x67, u"Num 7"}, {0x68, u"Num 8"}, {0x69, u"Num 9"}, {0x6A, u"Num *"}, {0x6B, u"Num +"},
    {0x6C, u"\\"}, {0x6D, u"Num -"}, {0x6E, u"Num Del"}, {0x6F, u"Num /"}, {0x70, u"F1"}, {0x71, u"F2"},
    {0x72, u"F3"}, {0x73, u"F4"}, {0x74, u"F5"}, {0x75, u"F6"}, {0x76, u"F7"}, {0x77, u"F8"}, {0x78, u"F9"},
    {0x79, u"F10"}, {0x7A, u"F11"}, {0x7B, u"F12"}, {0x90, u"Numlock"}, {0x91, u"Scroll Lock"},
    {0xA0, u"LShift"}, {0xA1, u"Shift"}, {0xA2, u"LCtrl"}, {0xA3, u"Ctrl"}, {0xA4, u"LAlt"}, {0xA5, u"Alt"},
    {0xA6, u"Back"}, {0xA7, u"Forward"}, {0xA8, u"Refresh"}, {0xA9, u"Stop loading"}, {0xAA, u"Search"},
    {0xAB, u"Favorites"}, {0xAC, u"Home"}, {0xAD, u"Mute"}, {0xAE, u"Volume down"}, {0xAF, u"Volume up"},
    {0xB0, u"Next track"}, {0xB1, u"Prev track"}, {0xB2, u"Stop"}, {0xB3, u"Play/Pause"}, {0xB4, u"Email"},
    {0xB5, u"Music"}, {0xDA, u"(Enter)"},
};

constexpr NamedKey kMacroKeyNames[] = {
    {0x51, u"Q"}, {0x57, u"W"}, {0x45, u"E"}, {0x52, u"R"}, {0x54, u"T"}, {0x59, u"Y"}, {0x55, u"U"},
    {0x49, u"I"}, {0x4F, u"O"}, {0x50, u"P"}, {0x41, u"A"}, {0x53, u"S"}, {0x44, u"D"}, {0x46, u"F"},
    {0x47, u"G"}, {0x48, u"H"}, {0x4A, u"J"}, {0x4B, u"K"}, {0x4C, u"L"}, {0x5A, u"Z"}, {0x58, u"X"},
    {0x43, u"C"}, {0x56, u"V"}, {0x42, u"B"}, {0x4E, u"N"}, {0x4D, u"M"}, {0xC0, u"~"}, {0x31, u"1"},
    {0x32, u"2"}, {0x33, u"3"}, {0x34, u"4"}, {0x35, u"5"}, {0x36, u"6"}, {0x37, u"7"}, {0x38, u"8"},
    {0x39, u"9"}, {0x30, u"0"}, {0xBD, u"-"}, {0xBB, u"="}, {0x08, u"Backspace"}, {0xDC, u"|"}, {0xDB, u"["},
    {0xDD, u"]"}, {0xBA, u";"}, {0xDE, u"'"}, {0x0D, u"Enter"}, {0xBC, u"<"}, {0xBE, u">"}, {0xBF, u"?"},
    {0x09, u"Tab"}, {0x14, u"Cap"}, {0xA0, u"L_Shift"}, {0xA2, u"L_Ctrl"}, {0xA4, u"L_Alt"}, {0x5B, u"L_Win"},
    {0xA1, u"R_Shift"}, {0xA3, u"R_Ctrl"}, {0xA5, u"R_Alt"}, {0x5C, u"R_Win"}, {0x20, u"Space"},
    {0x1B, u"ESC"}, {0x70, u"F1"}, {0x71, u"F2"}, {0x72, u"F3"}, {0x73, u"F4"}, {0x74, u"F5"}, {0x75, u"F6"},
    {0x76, u"F7"}, {0x77, u"F8"}, {0x78, u"F9"}, {0x79, u"F10"}, {0x7A, u"F11"}, {0x7B, u"F12"},
    {0x61, u"NUM 1"}, {0x62, u"NUM 2"}, {0x63, u"NUM 3"}, {0x64, u"NUM 4"}, {0x65, u"NUM 5"},
    {0x66, u"NUM 6"}, {0x67, u"NUM 7"}, {0x68, u"NUM 8"}, {0x69, u"NUM 9"}, {0x60, u"NUM 0"},
    {0x6D, u"NUM -"}, {0x6B, u"NUM +"}, {0x6A, u"NUM *"}, {0x6F, u"NUM /"}, {0x6C, u"NUM Enter"},
    {0x6E, u"NUM Del"}, {0x90, u"NUM Lock"}, {0x2A, u"Print"}, {0x91, u"Scroll"}, {0x13, u"Pause"},
    {0x2D, u"Insert"}, {0x24, u"Home"}, {0x2E, u"Delete"}, {0x23, u"End"}, {0x21, u"Page Up"},
    {0x22, u"Page Down"}, {0x26, u"UP"}, {0x28, u"DOWN"}, {0x25, u"LEFT"}, {0x27, u"RIGHT"},
};
static_assert(std::size(kMacroKeyNames) == 103);  // every pair the macro editor names

struct Shortcut {
  uint32_t code;
  StringId text;        // used when literal is empty
  std::u16string_view literal;
};

constexpr Shortcut kShortcuts[] = {
    {0x003D0400, StringId::str_close, {}},       {0x000F0800, StringId::str_lock, {}},
    {0x00150800, StringId::str_run, {}},         {0x00070800, {}, u"Win+D"},
    {0x00100800, {}, u"Win+M"},                  {0x00140800, {}, u"Win+Q"},
    {0x00570800, StringId::str_screenzoomin, {}}, {0x00560800, StringId::str_screenzoomout, {}},
    {0x001B0100, StringId::str_cut, {}},         {0x00060100, StringId::str_copy, {}},
    {0x00190100, StringId::str_past, {}},        {0x00040100, StringId::str_all, {}},
    {0x00090100, StringId::str_find, {}},        {0x00110100, {}, u"Ctrl+N"},
    {0x00130100, {}, u"Ctrl+P"},                 {0x00160100, {}, u"Ctrl+S"},
    {0x001D0100, {}, u"Ctrl+Z"},
};

struct ConsumerName {
  uint16_t usage;
  StringId text;
};

constexpr ConsumerName kConsumerNames[] = {
    {0x00B5, StringId::str_next},     {0x00B6, StringId::str_pre},      {0x00B7, StringId::str_stop},
    {0x00CD, StringId::str_play},     {0x00E2, StringId::str_mute},     {0x00E9, StringId::str_volup},
    {0x00EA, StringId::str_voldown},  {0x0183, StringId::str_players},  {0x018A, StringId::str_mail},
    {0x0192, StringId::str_cal},      {0x0194, StringId::str_explorer}, {0x0221, StringId::str_search},
    {0x0223, StringId::str_home},     {0x0224, StringId::str_back},     {0x0225, StringId::str_forword},
    {0x0227, StringId::str_refresh},
};

std::u16string KeyNameOfUsage(uint8_t usage) { return GetKeyDisplayName(UsageToVirtualKey(usage)); }

std::u16string KeyText(uint32_t code) {
  const uint8_t modifiers = ActionModifiers(code);
  const uint8_t codeByte = ActionCodeByte(code);
  if (modifiers == 0) {
    switch (codeByte) {
      case kMouseLeft:
        return GetText(ActionExtraByte(code) == 1 ? StringId::str_mouse_dbclick : StringId::str_mouse_left);
      case kMouseRight: return GetText(StringId::str_mouse_right);
      case kMouseMiddle: return GetText(StringId::str_mouse_middle);
      case kMouseNext: return GetText(StringId::str_mouse_next);
      case kMousePrevious: return GetText(StringId::str_mouse_pre);
      default:
        if (codeByte >= 0xF5 && codeByte <= 0xFA) return {};
        return KeyNameOfUsage(codeByte);
    }
  }
  for (const auto& shortcut : kShortcuts) {
    if (shortcut.code == code) return shortcut.literal.empty() ? GetText(shortcut.text) : std::u16string(shortcut.literal);
  }
  // Modifiers in the order Shift, Ctrl, Alt, Win.
  constexpr struct {
    uint8_t bit;
    std::u16string_view name;
  } kModifierNames[] = {{kModifierShift, u"Shift"}, {kModifierCtrl, u"Ctrl"}, {kModifierAlt, u"Alt"}, {kModifierWin, u"Win"}};
  std::u16string text;
  for (const auto& modifier : kModifierNames) {
    if (modifiers & modifier.bit) {
      if (!text.empty()) text += u" + ";
      text += modifier.name;
    }
  }
  if (!text.empty()) text += u" + ";
  return text + KeyNameOfUsage(codeByte);
}

std::u16string ProgramFunctionText(uint32_t code, const AuxiliaryRecord& auxiliary) {
  switch (ActionExtraByte(code)) {
    case 0xC0 + kCaptureDesktop: return GetText(StringId::str_cutpic1);
    case 0xC0 + kCaptureWindow: return GetText(StringId::str_cutpic2);
    case 0xC0 + kCaptureRegion: return GetText(StringId::str_cutpic3);
    case 0xC0 + kOpenFolder: return GetText(StringId::str_advanced_dir);
    case 0xC0 + kOpenWebAddress: return GetText(StringId::str_advanced_web);
    case 0xC0 + kPlaySound:
    case 0xC0 + kOpenFile:
    case 0xC0 + kStartProgram: {
      const std::u16string path = ReadTextField(auxiliary.text);
      const auto slash = path.rfind(u'\\');
      return slash == std::u16string::npos ? std::u16string{} : path.substr(slash + 1);
    }
    default: return {};
  }
}

std::u16string ConsumerText(uint32_t code) {
  const uint16_t usage = static_cast<uint16_t>(ActionExtraByte(code) << 8 | ActionCodeByte(code));
  for (const auto& entry : kConsumerNames) {
    if (entry.usage == usage) return GetText(entry.text);
  }
  return {};
}

}  // namespace

const std::array<PictureKey, kPictureKeyCount> kPictureKeys = {{
    {u"Esc", 112},
    {u"F1", 81},
    {u"F2", 97},
    {u"F3", 33},
    {u"F4", 49},
    {u"F5", 18},
    {u"F6", 26},
    {u"F7", 56},
    {u"F8", 64},
    {u"F9", 72},
    {u"F10", 96},
    {u"F11", 80},
    {u"F12", 88},
    {u"Print Screen", 83},
    {u"Scroll Lock", 91},
    {u"Pause", 34},
    {u"grave accent", 57},
    {u"1", 1},
    {u"2", 137},
    {u"3", 9},
    {u"4", 41},
    {u"5", 17},
    {u"6", 25},
    {u"7", 61},
    {u"8", 69},
    {u"9", 77},
    {u"0", 101},
    {u"minus", 65},
    {u"equals", 73},
    {u"Backspace", 129},
    {u"Insert", 86},
    {u"Home", 84},
    {u"Page Up", 93},
    {u"Num Lock", 107},
    {u"keypad slash", 115},
    {u"keypad asterisk", 123},
    {u"keypad minus", 131},
    {u"Tab", 66},
    {u"Q", 98},
    {u"W", 82},
    {u"E", 90},
    {u"R", 120},
    {u"T", 128},
    {u"Y", 59},
    {u"U", 67},
    {u"I", 75},
    {u"O", 99},
    {u"P", 60},
    {u"left bracket", 68},
    {u"right bracket", 76},
    {u"backslash", 100},
    {u"Delete", 85},
    {u"End", 92},
    {u"Page Down", 94},
    {u"keypad 7", 108},
    {u"keypad 8", 116},
    {u"keypad 9", 124},
    {u"keypad plus", 132},
    {u"Caps Lock", 135},
    {u"A", 50},
    {u"S", 58},
    {u"D", 74},
    {u"F", 32},
    {u"G", 31},
    {u"H", 70},
    {u"J", 121},
    {u"K", 113},
    {u"L", 89},
    {u"semicolon", 105},
    {u"apostrophe", 78},
    {u"Enter", 24},
    {u"keypad 4", 109},
    {u"keypad 5", 117},
    {u"keypad 6", 125},
    {u"left Shift", 29},
    {u"Z", 0},
    {u"X", 136},
    {u"C", 8},
    {u"V", 16},
    {u"B", 30},
    {u"N", 71},
    {u"M", 111},
    {u"comma", 103},
    {u"period", 87},
    {u"slash", 95},
    {u"right Shift", 55},
    {u"Up", 106},
    {u"keypad 1", 110},
    {u"keypad 2", 118},
    {u"keypad 3", 126},
    {u"keypad Enter", 134},
    {u"left Ctrl", 38},
    {u"left Win", 43},
    {u"left Alt", 20},
    {u"Space", 42},
    {u"right Alt", 4},
    {u"right Win", 10},
    {u"Application", 104},
    {u"right Ctrl", 14},
    {u"Left", 114},
    {u"Down", 122},
    {u"Right", 130},
    {u"keypad 0", 119},
    {u"keypad period", 127},
}};

const std::array<UsagePair, 104> kUsageTable = {{
    {0x29, 0x1B},
    {0x3A, 0x70}, {0x3B, 0x71}, {0x3C, 0x72}, {0x3D, 0x73}, {0x3E, 0x74}, {0x3F, 0x75},
    {0x40, 0x76}, {0x41, 0x77}, {0x42, 0x78}, {0x43, 0x79}, {0x44, 0x7A}, {0x45, 0x7B},
    {0x04, 0x41}, {0x05, 0x42}, {0x06, 0x43}, {0x07, 0x44}, {0x08, 0x45}, {0x09, 0x46}, {0x0A, 0x47},
    {0x0B, 0x48}, {0x0C, 0x49}, {0x0D, 0x4A}, {0x0E, 0x4B}, {0x0F, 0x4C}, {0x10, 0x4D}, {0x11, 0x4E},
    {0x12, 0x4F}, {0x13, 0x50}, {0x14, 0x51}, {0x15, 0x52}, {0x16, 0x53}, {0x17, 0x54}, {0x18, 0x55},
    {0x19, 0x56}, {0x1A, 0x57}, {0x1B, 0x58}, {0x1C, 0x59}, {0x1D, 0x5A},
    {0x1E, 0x31}, {0x1F, 0x32}, {0x20, 0x33}, {0x21, 0x34}, {0x22, 0x35}, {0x23, 0x36}, {0x24, 0x37},
    {0x25, 0x38}, {0x26, 0x39}, {0x27, 0x30},
    {0x2B, 0x09}, {0x39, 0x14}, {0x28, 0x0D}, {0x2A, 0x08}, {0x2C, 0x20}, {0x2F, 0xDB}, {0x30, 0xDD},
    {0x31, 0xDC}, {0x33, 0xBA}, {0x34, 0xDE}, {0x36, 0xBC}, {0x37, 0xBE}, {0x38, 0xBF}, {0x35, 0xC0},
    {0x2E, 0xBB}, {0x2D, 0xBD},
    {0xE0, 0xA2}, {0xE1, 0xA0}, {0xE2, 0xA4}, {0xE3, 0x5B}, {0xE4, 0xA3}, {0xE5, 0xA1}, {0xE6, 0xA5},
    {0xE7, 0x5C}, {0x65, 0x5D},
    {0x46, 0x2C}, {0x47, 0x91}, {0x48, 0x13}, {0x49, 0x2D}, {0x4A, 0x24}, {0x4B, 0x21}, {0x4C, 0x2E},
    {0x4D, 0x23}, {0x4E, 0x22}, {0x52, 0x26}, {0x51, 0x28}, {0x50, 0x25}, {0x4F, 0x27},
    {0x59, 0x61}, {0x5A, 0x62}, {0x5B, 0x63}, {0x5C, 0x64}, {0x5D, 0x65}, {0x5E, 0x66}, {0x5F, 0x67},
    {0x60, 0x68}, {0x61, 0x69},
    {0x62, 0x60}, {0x57, 0x6B}, {0x56, 0x6D}, {0x55, 0x6A}, {0x54, 0x6F}, {0x53, 0x90}, {0x58, 0x0D},
    {0x63, 0x6E},
}};

KeyMap BuildFactoryKeyMap() {
  KeyMap map{};
  for (const auto& entry : kFactoryEntries) map[entry.position] = entry.code;
  return map;
}

uint8_t UsageToVirtualKey(uint8_t usage) {
  for (const auto& pair : kUsageTable) {
    if (pair.usage == usage) return pair.virtualKey;
  }
  return 0;
}

uint8_t VirtualKeyToUsage(uint8_t virtualKey) {
  for (const auto& pair : kUsageTable) {
    if (pair.virtualKey == virtualKey) return pair.usage;
  }
  return 0;
}

std::u16string GetKeyDisplayName(uint8_t virtualKey) {
  if (virtualKey == 0x00 || virtualKey == 0xFF) return {};
  for (const auto& named : kDisplayNames) {
    if (named.virtualKey == virtualKey) return std::u16string(named.name);
  }
  char16_t character = KeyboardLayoutCharacter(virtualKey);
  if (character == 0) return {};
  if (character >= u'a' && character <= u'z') character = static_cast<char16_t>(character - u'a' + u'A');
  return std::u16string(1, character);
}

std::u16string_view GetMacroKeyName(uint32_t value) {
  const uint8_t virtualKey = value & 0xFF;
  for (const auto& named : kMacroKeyNames) {
    if (named.virtualKey == virtualKey) return named.name;
  }
  return {};
}

std::u16string GetActionText(int position, const KeyMap& keyMap, const AuxiliaryRecords& auxiliary,
                             const MacroNameLookup& macroName) {
  if (position < 0 || position >= kKeyPositionCount) return {};
  const uint32_t code = keyMap[position];
  switch (ActionType(code)) {
    case kActionKey: return KeyText(code);
    case kActionProgramFunction: return ProgramFunctionText(code, auxiliary[position]);
    case kActionConsumer: return ConsumerText(code);
    case kActionMacro:
      for (std::size_t g = 0; g < kGFunctionCodes.size(); ++g) {
        if (kGFunctionCodes[g] == code) return u"G" + std::u16string(1, static_cast<char16_t>(u'1' + g));
      }
      return macroName ? macroName(AuxiliaryMacroId(auxiliary[position])) : std::u16string{};
    case kActionDisabled: return GetText(StringId::str_disable);
    default: return {};
  }
}
