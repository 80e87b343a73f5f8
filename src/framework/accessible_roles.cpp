#include "framework/accessible_roles.h"

namespace {

bool FocusableKind(AccessibleKind kind) {
  switch (kind) {
    case AccessibleKind::ProgressBar:
    case AccessibleKind::StaticText:
    case AccessibleKind::Graphic:
    case AccessibleKind::Menu:
    case AccessibleKind::Client:
      return false;
    default:
      return true;
  }
}

bool CheckableKind(AccessibleKind kind) {
  return kind == AccessibleKind::CheckBox || kind == AccessibleKind::RadioButton ||
         kind == AccessibleKind::PushButton || kind == AccessibleKind::MenuItem;
}

bool SelectableKind(AccessibleKind kind) {
  return kind == AccessibleKind::PageTab || kind == AccessibleKind::ListItem || kind == AccessibleKind::RadioButton;
}

bool PressableKind(AccessibleKind kind) {
  return kind == AccessibleKind::PushButton || kind == AccessibleKind::PageTab || kind == AccessibleKind::CheckBox ||
         kind == AccessibleKind::RadioButton;
}

}  // namespace

std::uint32_t AccessibleRole(AccessibleKind kind) {
  switch (kind) {
    case AccessibleKind::Client: return msaa::kRoleClient;
    case AccessibleKind::PushButton: return msaa::kRolePushButton;
    case AccessibleKind::PageTab: return msaa::kRolePageTab;
    case AccessibleKind::CheckBox: return msaa::kRoleCheckButton;
    case AccessibleKind::RadioButton: return msaa::kRoleRadioButton;
    case AccessibleKind::Edit: return msaa::kRoleText;
    case AccessibleKind::List: return msaa::kRoleList;
    case AccessibleKind::ListItem: return msaa::kRoleListItem;
    case AccessibleKind::Slider: return msaa::kRoleSlider;
    case AccessibleKind::ScrollBar: return msaa::kRoleScrollBar;
    case AccessibleKind::Menu: return msaa::kRoleMenuPopup;
    case AccessibleKind::MenuItem: return msaa::kRoleMenuItem;
    case AccessibleKind::ProgressBar: return msaa::kRoleProgressBar;
    case AccessibleKind::StaticText: return msaa::kRoleStaticText;
    case AccessibleKind::Graphic: return msaa::kRoleGraphic;
  }
  return msaa::kRoleClient;
}

std::uint32_t AccessibleState(AccessibleKind kind, const AccessibleFlags& flags) {
  std::uint32_t state = 0;
  if (flags.unavailable) state |= msaa::kStateUnavailable;
  if (flags.invisible) state |= msaa::kStateInvisible;
  // Only a control that can take the focus now is focusable, and only such one is focused.
  const bool focusable = FocusableKind(kind) && flags.focusable && !flags.unavailable && !flags.invisible;
  if (focusable) state |= msaa::kStateFocusable;
  if (focusable && flags.focused) state |= msaa::kStateFocused;
  if (SelectableKind(kind)) {
    if (!flags.unavailable) state |= msaa::kStateSelectable;
    if (flags.selected) state |= msaa::kStateSelected;
  }
  if (CheckableKind(kind) && flags.checked) state |= msaa::kStateChecked;
  if (PressableKind(kind) && flags.pressed) state |= msaa::kStatePressed;
  if (flags.hot && !flags.unavailable && !flags.invisible) state |= msaa::kStateHotTracked;
  if (kind == AccessibleKind::PushButton && flags.isDefault) state |= msaa::kStateDefault;
  if (kind == AccessibleKind::StaticText || kind == AccessibleKind::ProgressBar) state |= msaa::kStateReadOnly;
  return state;
}

bool AccessibleKindTakesInput(AccessibleKind kind) { return FocusableKind(kind); }

std::u16string_view AccessibleDefaultActionVerb(AccessibleKind kind, bool checked) {
  switch (kind) {
    case AccessibleKind::PushButton: return u"Press";
    case AccessibleKind::PageTab: return u"Switch";
    case AccessibleKind::CheckBox: return checked ? u"Uncheck" : u"Check";
    case AccessibleKind::RadioButton: return u"Check";
    case AccessibleKind::ListItem: return u"Select";
    case AccessibleKind::MenuItem: return u"Execute";
    default: return {};
  }
}

std::u16string CleanAccessibleText(std::u16string_view text) {
  std::u16string clean;
  clean.reserve(text.size());
  bool pendingSpace = false;
  auto put = [&](char16_t c) {
    if (pendingSpace && !clean.empty()) clean.push_back(u' ');
    pendingSpace = false;
    clean.push_back(c);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      put(c);
      clean.push_back(text[++i]);
      continue;
    }
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool nonCharacter = c == 0xFFFE || c == 0xFFFF || (c >= 0xFDD0 && c <= 0xFDEF);
    if (c == u' ' || control || nonCharacter || high || low || c == 0x2028 || c == 0x2029) {
      pendingSpace = true;
      continue;
    }
    put(c);
  }
  return clean;
}
