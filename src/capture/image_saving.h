#pragma once

#include <windows.h>

#include <objidl.h>
#include <gdiplus.h>

#include <string>

// Asks for a file name and type and writes the picture: 0 when the file dialog was
// cancelled, else 1 (a failed write is reported to the user). The bitmap stays the caller's.
int SaveCapturedImage(HBITMAP image);

// Index of the first installed encoder of exactly this MIME type, with its CLSID; -1 when none.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);

// The encoder parameters of a type: JPEG gets quality 80, the others none.
struct EncoderSettings {
  Gdiplus::EncoderParameters parameters{};
  ULONG quality = 80;
  bool used = false;
  const Gdiplus::EncoderParameters* Get() const { return used ? &parameters : nullptr; }
};
void MakeEncoderSettings(int typeIndex, EncoderSettings& settings);

// Encodes the picture, checks that the encoded bytes hold a picture of the right size, and
// writes them whole or not at all (WriteFileAtomically). False when anything failed.
bool WriteImageFile(HBITMAP image, const std::wstring& path, int typeIndex);
