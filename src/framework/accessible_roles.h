#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a screen reader is told about a control: the kind of control and its momentary
// flags, turned into the MSAA role and state bits. Portable (no <windows.h>): the values
// are MSAA's own, checked against oleacc.h where the Win32 side includes both.

enum class AccessibleKind : std::uint8_t {
  Client,       // a window that only contains others (a page, a dialog's client area)
  PushButton,
  PageTab,
  CheckBox,
  RadioButton,
  Edit,
  List,
  ListItem,
  Slider,
  ScrollBar,
  Menu,         // a popup menu or a popup list of choices
  MenuItem,
  ProgressBar,
  StaticText,
  Graphic,
};

// What the control knows about itself right now. Flags that mean nothing for a kind are
// dropped by the mapping (a static text is never checked, a progress bar never focusable).
struct AccessibleFlags {
  bool focused = false;
  bool focusable = true;    // false: the control never takes the keyboard focus
  bool selected = false;    // the chosen tab, list item or swatch
  bool checked = false;     // a check box or a toggle button that is on
  bool pressed = false;     // a button held down
  bool unavailable = false; // disabled
  bool invisible = false;   // hidden (or its window is)
  bool hot = false;         // under the mouse pointer
  bool isDefault = false;   // the button Enter presses when no other has the focus
};

namespace msaa {
// Roles (ROLE_SYSTEM_*).
inline constexpr std::uint32_t kRoleMenuPopup = 0x0B;
inline constexpr std::uint32_t kRoleMenuItem = 0x0C;
inline constexpr std::uint32_t kRoleClient = 0x0A;
inline constexpr std::uint32_t kRoleScrollBar = 0x03;
inline constexpr std::uint32_t kRoleList = 0x21;
inline constexpr std::uint32_t kRoleListItem = 0x22;
inline constexpr std::uint32_t kRolePageTab = 0x25;
inline constexpr std::uint32_t kRoleGraphic = 0x28;
inline constexpr std::uint32_t kRoleStaticText = 0x29;
inline constexpr std::uint32_t kRoleText = 0x2A;
inline constexpr std::uint32_t kRolePushButton = 0x2B;
inline constexpr std::uint32_t kRoleCheckButton = 0x2C;
inline constexpr std::uint32_t kRoleRadioButton = 0x2D;
inline constexpr std::uint32_t kRoleProgressBar = 0x30;
inline constexpr std::uint32_t kRoleSlider = 0x33;

// States (STATE_SYSTEM_*).
inline constexpr std::uint32_t kStateUnavailable = 0x1;
inline constexpr std::uint32_t kStateSelected = 0x2;
inline constexpr std::uint32_t kStateFocused = 0x4;
inline constexpr std::uint32_t kStatePressed = 0x8;
inline constexpr std::uint32_t kStateChecked = 0x10;
inline constexpr std::uint32_t kStateReadOnly = 0x40;
inline constexpr std::uint32_t kStateHotTracked = 0x80;
inline constexpr std::uint32_t kStateDefault = 0x100;
inline constexpr std::uint32_t kStateInvisible = 0x8000;
inline constexpr std::uint32_t kStateFocusable = 0x100000;
inline constexpr std::uint32_t kStateSelectable = 0x200000;
}  // namespace msaa

std::uint32_t AccessibleRole(AccessibleKind kind);
std::uint32_t AccessibleState(AccessibleKind kind, const AccessibleFlags& flags);

// True for kinds a user acts on (what must carry a name for a screen reader).
bool AccessibleKindTakesInput(AccessibleKind kind);

// The verb of the default action in English, empty when the kind has none. A checked check
// box's action is to clear it.
std::u16string_view AccessibleDefaultActionVerb(AccessibleKind kind, bool checked);

// A name a reader can speak: control characters (line breaks included), non-characters and
// unpaired surrogates become spaces, runs of spaces one, and leading and trailing spaces go.
std::u16string CleanAccessibleText(std::u16string_view text);
