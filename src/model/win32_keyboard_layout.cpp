#include <windows.h>

#include "model/key_codes.h"

char16_t KeyboardLayoutCharacter(uint8_t virtualKey) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  BYTE keyState[256] = {};
  wchar_t buffer[8] = {};
  const int count = ToUnicode(virtualKey, scanCode, keyState, buffer, 8, 0);
  if (count < 0) {
    // A dead key: it left its accent pending in the layout's state; flush it.
    wchar_t flush[8];
    ToUnicode(VK_SPACE, MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC), keyState, flush, 8, 0);
    return buffer[0];
  }
  return count >= 1 ? static_cast<char16_t>(buffer[0]) : 0;
}
