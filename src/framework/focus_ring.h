#pragma once

#include <windows.h>

#include "layout/scale.h"

// The keyboard focus ring the skinned controls draw over their pictures: a light band
// 2 pixels wide (at 100 %) between dark 1-pixel lines, so that it shows on light and dark
// skins alike. As with the system's own focus cues, rings show once the keyboard has moved
// the focus (Tab, the arrow keys) and hide again at the next mouse click.

// Whether rings show now (this user-interface thread).
bool FocusRingsShown();
// Sets it; the window with the focus is redrawn when that changes. Tests and programs that
// start from the keyboard call it themselves.
void ShowFocusRings(bool shown);
// Starts watching this thread's keys and clicks for the rule above (once per thread; the
// framework calls it for every window it runs).
void WatchKeyboardUse();

// Draws the ring inside a rectangle, or inside the outline of a region (client pixels).
void DrawFocusRing(HDC dc, const RECT& rect, const Scale& scale);
void DrawFocusRing(HDC dc, HRGN outline, const Scale& scale);

// True when an owner-drawn control should draw its ring: it has the focus and rings show.
inline bool WantsFocusRing(const DRAWITEMSTRUCT& item) {
  return (item.itemState & ODS_FOCUS) != 0 && FocusRingsShown();
}
