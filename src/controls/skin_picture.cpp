#include "controls/skin_picture.h"

#include <olectl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "controls/bitmap_file_layout.h"
#include "controls/picture_resampling.h"
#include "controls/popup_layout.h"
#include "layout/resource_ids.h"

namespace {
// A bitmap file whose layout was checked against its size as a DIB section (other depths
// are converted to 32 bits); nullptr when the system cannot make it.
HBITMAP BitmapFromFileBytes(const BYTE* data, const BitmapFileLayout& layout) {
  const LONG width = static_cast<LONG>(layout.width);
  const LONG rows = static_cast<LONG>(layout.height);
  const BYTE* pixels = data + layout.pixelOffset;
  // 24- and 32-bit files keep their own format: their rows are copied as they stand.
  if (!layout.bitFields && (layout.bitCount == 24 || layout.bitCount == 32)) {
    BITMAPINFO same{};
    same.bmiHeader.biSize = sizeof same.bmiHeader;
    same.bmiHeader.biWidth = width;
    same.bmiHeader.biHeight = layout.topDown ? -rows : rows;
    same.bmiHeader.biPlanes = 1;
    same.bmiHeader.biBitCount = layout.bitCount;
    same.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &same, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
      if (bitmap != nullptr) ::DeleteObject(bitmap);
      return nullptr;
    }
    std::memcpy(bits, pixels, static_cast<size_t>(layout.pixelBytes));
    return bitmap;
  }
  // The system is given a header of its own with the checked masks or colours, never the
  // file's header: a newer header could point it at further parts of the file.
  struct {
    BITMAPINFOHEADER header;
    DWORD entries[256];
  } source{};
  source.header.biSize = sizeof source.header;
  source.header.biWidth = width;
  source.header.biHeight = layout.topDown ? -rows : rows;
  source.header.biPlanes = 1;
  source.header.biBitCount = layout.bitCount;
  if (layout.bitFields) {
    source.header.biCompression = BI_BITFIELDS;
    std::memcpy(source.entries, data + layout.masksOffset, 3 * sizeof(DWORD));
  } else {
    source.header.biCompression = BI_RGB;
    if (layout.bitCount <= 8) {
      source.header.biClrUsed = layout.colourCount;
      std::memcpy(source.entries, data + layout.colourTableOffset, layout.colourCount * sizeof(DWORD));
    }
  }
  BITMAPINFO target{};
  target.bmiHeader.biSize = sizeof target.bmiHeader;
  target.bmiHeader.biWidth = width;
  target.bmiHeader.biHeight = -rows;
  target.bmiHeader.biPlanes = 1;
  target.bmiHeader.biBitCount = 32;
  target.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  const int copied = ::SetDIBits(dc, bitmap, 0, static_cast<UINT>(rows), pixels,
                                 reinterpret_cast<const BITMAPINFO*>(&source), DIB_RGB_COLORS);
  ::DeleteDC(dc);
  if (copied != rows) {
    ::DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

// Reduces (or enlarges) a picture drawn at one scale to another one.
void FitToScale(const Scale& drawn, const Scale& scale, CBitmap& target, int& width, int& height) {
  if (drawn == scale || !target) return;
  const Size size = scale(Size{drawn.Unscale(width), drawn.Unscale(height)});
  HBITMAP resized = ResampleBitmap(target, size.width, size.height);
  if (resized == nullptr) return;  // the drawn size still beats no picture
  target.Attach(resized);
  width = size.width;
  height = size.height;
}
}  // namespace

bool LoadPictureFile(const wchar_t* path, CBitmap& target, int& width, int& height) {
  target.DeleteObject();
  width = 0;
  height = 0;
  HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // No picture the programs show comes near the largest bitmap the reader accepts; a larger
  // file is refused before any decoder is told its size.
  constexpr LONGLONG kMaxPictureFileSize = static_cast<LONGLONG>(kMaxBitmapPixels * 4 + 65536);
  LARGE_INTEGER fileSize{};
  const bool sizeFits =
      ::GetFileSizeEx(file, &fileSize) && fileSize.QuadPart > 0 && fileSize.QuadPart <= kMaxPictureFileSize;
  const DWORD size = sizeFits ? static_cast<DWORD>(fileSize.QuadPart) : 0;
  // The file is read through a mapping: its pages come straight from the file cache
  // instead of being copied into a buffer first (a window shown from the notification
  // area loads its background again). It is made with the size read, so that the view
  // holds every byte the checks below count on.
  HANDLE mapping = sizeFits ? ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, size, nullptr) : nullptr;
  ::CloseHandle(file);
  if (mapping == nullptr) return false;
  const auto* view = static_cast<const BYTE*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ::CloseHandle(mapping);
  if (view == nullptr) return false;
  // Skins are plain bitmap files: decoding them here is many times faster than the picture
  // decoder, which is kept for the other formats. A bitmap file this reader refuses (damaged,
  // or of a kind it does not decode) is not handed on to the decoder either.
  const BitmapFileLayout layout = ReadBitmapFileLayout(std::span<const uint8_t>(view, size));
  if (layout.status != BitmapFileStatus::kNotABitmapFile) {
    HBITMAP bitmap = layout.status == BitmapFileStatus::kReadable ? BitmapFromFileBytes(view, layout) : nullptr;
    ::UnmapViewOfFile(view);
    if (bitmap == nullptr) return false;
    target.Attach(bitmap);
    width = static_cast<int>(layout.width);
    height = static_cast<int>(layout.height);
    return true;
  }
  // The picture decoder reads from a stream over a global block.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  void* data = block != nullptr ? ::GlobalLock(block) : nullptr;
  if (data != nullptr) std::memcpy(data, view, size);
  ::UnmapViewOfFile(view);
  if (data == nullptr) {
    if (block != nullptr) ::GlobalFree(block);
    return false;
  }
  ::GlobalUnlock(block);
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream))) {
    ::GlobalFree(block);
    return false;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded = ::OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded) || picture == nullptr) return false;
  OLE_HANDLE handle = 0;
  SHORT type = 0;
  picture->get_Type(&type);
  if (type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)) || handle == 0) {
    picture->Release();
    return false;
  }
  // The handle belongs to the picture object; take our own copy so that the bitmap can
  // be deleted with the target and the picture released at once.
  HBITMAP copy = static_cast<HBITMAP>(
      ::CopyImage(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
  picture->Release();
  if (copy == nullptr) return false;
  BITMAP info{};
  ::GetObjectW(copy, sizeof info, &info);
  target.Attach(copy);
  width = info.bmWidth;
  height = info.bmHeight;
  return true;
}

bool LoadSkinPicture(const std::wstring& programFolder, const char* skinPath, const Scale& scale, CBitmap& target,
                     int& width, int& height) {
  auto load = [&](int percent) {
    const std::string relative = SkinPathForPercent(skinPath, percent);
    return LoadPictureFile((programFolder + std::wstring(relative.begin(), relative.end())).c_str(), target, width,
                           height);
  };
  int percent = SkinSetPercent(scale);
  if (!load(percent)) {
    if (percent == 100 || !load(100)) return false;
    percent = 100;
  }
  FitToScale(Scale::FromPercent(percent), scale, target, width, height);
  return true;
}

bool LoadSkinPictures(const std::wstring& programFolder, const SkinFiles& skins, const Scale& scale, CBitmap& normal,
                      CBitmap& down, CBitmap& over, int& width, int& height) {
  int ignoredWidth = 0, ignoredHeight = 0;
  LoadSkinPicture(programFolder, skins.down, scale, down, ignoredWidth, ignoredHeight);
  LoadSkinPicture(programFolder, skins.over, scale, over, ignoredWidth, ignoredHeight);
  return LoadSkinPicture(programFolder, skins.normal, scale, normal, width, height);
}


bool LoadResourcePicture(int id, const Scale& scale, CBitmap& target, int& width, int& height) {
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  target.DeleteObject();
  width = 0;
  height = 0;
  int percent = SkinSetPercent(scale);
  HBITMAP loaded = ::LoadBitmapW(module, MAKEINTRESOURCEW(ScaledResourceId(id, percent)));
  if (loaded == nullptr && percent != 100) {
    percent = 100;
    loaded = ::LoadBitmapW(module, MAKEINTRESOURCEW(id));
  }
  if (loaded == nullptr) return false;
  BITMAP info{};
  ::GetObjectW(loaded, sizeof info, &info);
  target.Attach(loaded);
  width = info.bmWidth;
  height = std::abs(info.bmHeight);
  FitToScale(Scale::FromPercent(percent), scale, target, width, height);
  return true;
}

bool LoadResourcePicture(int id, const Scale& scale, CBitmap& target) {
  int width = 0;
  int height = 0;
  return LoadResourcePicture(id, scale, target, width, height);
}

HBITMAP ResampleBitmap(HBITMAP source, int width, int height) {
  BITMAP info{};
  if (source == nullptr || width <= 0 || height <= 0 || ::GetObjectW(source, sizeof info, &info) == 0) return nullptr;
  const int sourceWidth = info.bmWidth;
  const int sourceHeight = std::abs(info.bmHeight);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = sourceWidth;
  format.bmiHeader.biHeight = -sourceHeight;  // top down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight));
  HDC dc = ::CreateCompatibleDC(nullptr);
  const int copied =
      ::GetDIBits(dc, source, 0, static_cast<UINT>(sourceHeight), pixels.data(), &format, DIB_RGB_COLORS);
  ::DeleteDC(dc);
  if (copied != sourceHeight) return nullptr;
  const std::vector<std::uint32_t> resized =
      ResamplePixels(pixels, sourceWidth, sourceHeight, width, height, kRegionKeyColour);
  if (resized.empty()) return nullptr;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    return nullptr;
  }
  std::memcpy(bits, resized.data(), resized.size() * sizeof(std::uint32_t));
  return bitmap;
}

HRGN BitmapToRegion(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  BITMAP source{};
  if (::GetObjectW(bitmap, sizeof source, &source) == 0) return nullptr;
  const int width = source.bmWidth;
  const int height = source.bmHeight;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  ::ReleaseDC(nullptr, screen);
  if (dc == nullptr) return nullptr;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int copied = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ::DeleteDC(dc);
  if (copied == 0 && height > 0) return nullptr;

  constexpr DWORD kBatch = 2000;
  HRGN result = ::CreateRectRgn(0, 0, 0, 0);
  std::vector<RECT> batch;
  batch.reserve(100);
  auto flush = [&] {
    std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + batch.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(batch.size());
    header->nRgnSize = 0;
    RECT bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const RECT& r : batch) {
      bounds.left = std::min(bounds.left, r.left);
      bounds.top = std::min(bounds.top, r.top);
      bounds.right = std::max(bounds.right, r.right);
      bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    header->rcBound = batch.empty() ? RECT{} : bounds;
    if (!batch.empty()) std::memcpy(data.data() + sizeof(RGNDATAHEADER), batch.data(), batch.size() * sizeof(RECT));
    HRGN part = ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
    if (part != nullptr) {
      ::CombineRgn(result, result, part, RGN_OR);
      ::DeleteObject(part);
    }
    batch.clear();
  };
  std::vector<PixelRun> runs;
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up; y counts from the top of the picture.
    const std::uint32_t* row = pixels.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
    FindOpaqueRuns(row, width, runs);
    for (const PixelRun& run : runs) {
      batch.push_back(RECT{run.x0, y, run.x1, y + 1});
      if (batch.size() == kBatch) flush();
    }
  }
  if (!batch.empty()) flush();
  return result;
}

void PaintPicture(HDC dc, HBITMAP picture) {
  BITMAP info{};
  if (picture == nullptr || ::GetObjectW(picture, sizeof info, &info) == 0) return;
  CMemoryDC pictureDC(dc);
  CSelectObject select(pictureDC, picture);
  ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, pictureDC, 0, 0, SRCCOPY);
}
