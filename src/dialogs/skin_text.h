#pragma once

#include <windows.h>

#include "layout/geometry.h"
#include "layout/scale.h"

// Draws one text with GDI+ into a layout rectangle (lines wrap at word boundaries and are
// clipped to it). alignment: 0 near, 1 centre, 2 far; colour: 32-bit ARGB; size in points.
// familyName null selects the system's generic sans-serif family.
void DrawSkinText(HDC dc, const wchar_t* text, int alignment, unsigned colour, float x, float y, float width,
                  float height, float points, const wchar_t* familyName = L"MS Shell Dlg");
// The same in a layout rectangle (a 100 % value) of a window at its scale: the rectangle and
// the size follow the window's scale, not the system's DPI.
void DrawSkinText(HDC dc, const Scale& scale, const wchar_t* text, int alignment, unsigned colour, const Rect& rect,
                  float points, const wchar_t* familyName = L"MS Shell Dlg");

// The size a text needs when DrawSkinText wraps it into a width, in the context's pixels;
// whole is false when not every character fits. False when GDI+ cannot measure.
bool MeasureSkinText(HDC dc, const wchar_t* text, float width, float points, float& neededWidth, float& neededHeight,
                     bool& whole, const wchar_t* familyName = L"MS Shell Dlg");

// Moving a window by dragging its surface: a left-button press on it becomes a press on
// the caption. point: the press in client coordinates, as WM_LBUTTONDOWN gives it.
void BeginDragMove(HWND window, LPARAM point);
