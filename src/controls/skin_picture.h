#pragma once

#include <windows.h>

#include "framework/gdi.h"

// Loads a picture file (any type the system picture decoder reads) into the target
// bitmap. On failure the target holds no bitmap and the size is 0 x 0.
bool LoadPictureFile(const wchar_t* path, CBitmap& target, int& width, int& height);

// Draws the whole bitmap at (0, 0) of the context; nothing when there is no bitmap.
void PaintPicture(HDC dc, HBITMAP picture);

// The region of every pixel that is not of the key colour RGB(228, 0, 127); null when the
// bitmap is missing or no drawing context can be made.
HRGN BitmapToRegion(HBITMAP bitmap);
