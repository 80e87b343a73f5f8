#include "shell/key_names.h"

#include <string_view>

#include "i18n/text_table.h"
#include "layout/key_navigation.h"

namespace {

struct KeyWord {
  int position;
  StringId name;
};

// Keys whose cap does not name them in words a reader can speak.
constexpr KeyWord kKeyWords[] = {
    {112, StringId::str_key_esc},       {83, StringId::str_key_printscreen}, {91, StringId::str_key_scrolllock},
    {34, StringId::str_key_pause},      {129, StringId::str_key_backspace},  {86, StringId::str_key_insert},
    {84, StringId::str_key_home},       {93, StringId::str_key_pageup},      {107, StringId::str_key_numlock},
    {66, StringId::str_key_tab},        {85, StringId::str_key_delete},      {92, StringId::str_key_end},
    {94, StringId::str_key_pagedown},   {135, StringId::str_key_capslock},   {24, StringId::str_key_enter},
    {29, StringId::str_key_lshift},     {55, StringId::str_key_rshift},      {38, StringId::str_key_lctrl},
    {14, StringId::str_key_rctrl},      {43, StringId::str_key_lwin},        {10, StringId::str_key_rwin},
    {20, StringId::str_key_lalt},       {4, StringId::str_key_ralt},         {42, StringId::str_key_space},
    {104, StringId::str_key_menu},      {106, StringId::str_key_up},         {122, StringId::str_key_down},
    {114, StringId::str_key_left},      {130, StringId::str_key_right},
};

// The number pad (Num Lock aside): its legends repeat keys of the main block.
constexpr int kNumberPad[] = {115, 123, 131, 108, 116, 124, 132, 109, 117, 125, 110, 118, 126, 134, 119, 127};

// The legends left are ASCII; a two-line legend is named by its lower, unshifted sign.
std::u16string LowerLegend(std::string_view legend) {
  const std::size_t lineBreak = legend.rfind('\n');
  if (lineBreak != std::string_view::npos) legend.remove_prefix(lineBreak + 1);
  return std::u16string(legend.begin(), legend.end());
}

}  // namespace

std::u16string PictureKeyName(std::size_t pictureIndex) {
  if (pictureIndex >= kNavigableKeyCount) return {};
  if (pictureIndex >= kKeyButtons.size()) return LowerLegend(kGKeyButtons[pictureIndex - kKeyButtons.size()].legend);
  const KeyButtonLayout& key = kKeyButtons[pictureIndex];
  bool onPad = false;
  for (int position : kNumberPad) onPad = onPad || position == key.position;
  std::u16string own = LowerLegend(key.legend);
  for (const KeyWord& word : kKeyWords) {
    if (word.position == key.position) own = GetText(word.name);
  }
  if (key.position == 134) own = GetText(StringId::str_key_enter);
  if (!onPad) return own;
  return GetText(StringId::str_key_numpad) + u" " + own;
}
