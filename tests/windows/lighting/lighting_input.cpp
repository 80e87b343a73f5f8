#include "lighting_input.h"

#include <cstring>

#include "window_test_support.h"

namespace lighting_test {

POINT ScreenPoint(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  return client;
}

void MoveMouseTo(POINT screen) {
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 over the screen; round so the pixel is exact.
  input.mi.dx = static_cast<LONG>((screen.x * 65535 + (width - 1) / 2) / (width - 1));
  input.mi.dy = static_cast<LONG>((screen.y * 65535 + (height - 1) / 2) / (height - 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &input, sizeof input);
  test::PumpFor(40);
}

void LeftButton(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &input, sizeof input);
  test::PumpFor(40);
}

void ClickAt(HWND window, POINT client) {
  MoveMouseTo(ScreenPoint(window, client));
  LeftButton(true);
  LeftButton(false);
  test::PumpFor(40);
}

void DragBetween(HWND window, POINT from, POINT to) {
  MoveMouseTo(ScreenPoint(window, from));
  LeftButton(true);
  constexpr int kSteps = 5;
  for (int i = 1; i <= kSteps; ++i) {
    MoveMouseTo(ScreenPoint(window, {from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps}));
  }
  LeftButton(false);
  test::PumpFor(40);
}

void TypeKeys(const char* keys) {
  for (const char* key = keys; *key != '\0'; ++key) {
    const WORD virtualKey = *key == '-' ? VK_OEM_MINUS : static_cast<WORD>(*key);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = virtualKey;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof inputs[0]);
    test::PumpFor(30);
  }
}

}  // namespace lighting_test
