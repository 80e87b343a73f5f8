#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

// Small helpers over the test program's own resources.
struct ResourceBytes {
  const uint8_t* data = nullptr;
  DWORD size = 0;
};

inline ResourceBytes FindResourceBytes(int id, const wchar_t* type) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  return {static_cast<const uint8_t*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

inline uint32_t LittleEndian32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t LittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct BitmapFacts {
  bool loaded = false;
  int width = 0, height = 0, bitsPerPixel = 0;
};

inline BitmapFacts Facts(HBITMAP bitmap) {
  BitmapFacts facts;
  BITMAP info{};
  if (bitmap && GetObjectW(bitmap, sizeof(info), &info) == sizeof(info)) {
    facts = {true, info.bmWidth, info.bmHeight, info.bmBitsPixel};
  }
  if (bitmap) DeleteObject(bitmap);
  return facts;
}

inline BitmapFacts BitmapResource(int id) {
  return Facts(static_cast<HBITMAP>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}
