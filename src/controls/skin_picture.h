#pragma once

#include <windows.h>

#include <string>

#include "framework/gdi.h"
#include "layout/geometry.h"
#include "layout/scale.h"

// Loads a picture file (any type the system picture decoder reads) into the target
// bitmap. On failure the target holds no bitmap and the size is 0 x 0.
bool LoadPictureFile(const wchar_t* path, CBitmap& target, int& width, int& height);

// Loads the picture a window at this scale shows for a skin file of the layout tables
// ("skins\\x.bmp", relative to the program folder): the set drawn for the scale, or the
// next larger set reduced to it (a missing set falls back to the 100 % picture, enlarged).
bool LoadSkinPicture(const std::wstring& programFolder, const char* skinPath, const Scale& scale, CBitmap& target,
                     int& width, int& height);

// The three pictures of a skin (normal, pressed, hover) at the scale; the size is the
// normal picture's. False when the normal picture could not be read.
bool LoadSkinPictures(const std::wstring& programFolder, const SkinFiles& skins, const Scale& scale, CBitmap& normal,
                      CBitmap& down, CBitmap& over, int& width, int& height);

// The same for a bitmap resource of the program: the set drawn for the scale, or the next
// larger one reduced to it; the 100 % picture when no scaled one is bound.
bool LoadResourcePicture(int id, const Scale& scale, CBitmap& target, int& width, int& height);
bool LoadResourcePicture(int id, const Scale& scale, CBitmap& target);

// The bitmap at another size as a 32-bit DIB section (see ResamplePixels); null on failure.
HBITMAP ResampleBitmap(HBITMAP source, int width, int height);

// Draws the whole bitmap at (0, 0) of the context; nothing when there is no bitmap.
void PaintPicture(HDC dc, HBITMAP picture);

// The region of every pixel that is not of the key colour RGB(228, 0, 127); null when the
// bitmap is missing or no drawing context can be made.
HRGN BitmapToRegion(HBITMAP bitmap);
