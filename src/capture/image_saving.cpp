#include "capture/image_saving.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "capture/image_file_types.h"
#include "framework/app.h"
#include "i18n/language.h"
#include "i18n/wide_text.h"
#include "model/file_io.h"

namespace {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<UINT32> argb;  // top-down 0x00RRGGBB
};

bool ReadPixels(HBITMAP image, Pixels& pixels) {
  BITMAP facts{};
  if (::GetObjectW(image, sizeof facts, &facts) == 0 || facts.bmWidth <= 0 || facts.bmHeight <= 0) return false;
  pixels.width = facts.bmWidth;
  pixels.height = facts.bmHeight;
  pixels.argb.assign(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height), 0);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  info.bmiHeader.biHeight = -pixels.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, image, 0, static_cast<UINT>(pixels.height), pixels.argb.data(), &info,
                               DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  for (UINT32& p : pixels.argb) p &= 0x00FFFFFF;
  return rows == pixels.height;
}

// GIF is written from an 8-bit indexed copy (some encoders write an empty picture from
// deeper sources): the picture's own colours when it has at most 256 of them, else a
// 6x7x6 colour cube with each pixel's nearest entry.
std::unique_ptr<Gdiplus::Bitmap> IndexedCopy(const Pixels& pixels) {
  std::vector<UINT32> palette;
  std::map<UINT32, BYTE> index;
  for (UINT32 p : pixels.argb) {
    if (index.count(p) != 0) continue;
    if (palette.size() == 256) {
      palette.clear();
      break;
    }
    index.emplace(p, static_cast<BYTE>(palette.size()));
    palette.push_back(p);
  }
  const bool exact = !palette.empty();
  if (!exact) {
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 7; ++g)
        for (int b = 0; b < 6; ++b)
          palette.push_back(static_cast<UINT32>((r * 255 / 5) << 16 | (g * 255 / 6) << 8 | (b * 255 / 5)));
  }
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(pixels.width, pixels.height, PixelFormat8bppIndexed);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  std::vector<BYTE> paletteBytes(sizeof(Gdiplus::ColorPalette) + palette.size() * sizeof(Gdiplus::ARGB));
  auto* colours = reinterpret_cast<Gdiplus::ColorPalette*>(paletteBytes.data());
  colours->Flags = 0;
  colours->Count = static_cast<UINT>(palette.size());
  for (size_t i = 0; i < palette.size(); ++i) colours->Entries[i] = 0xFF000000u | palette[i];
  bitmap->SetPalette(colours);
  Gdiplus::BitmapData data{};
  Gdiplus::Rect all(0, 0, pixels.width, pixels.height);
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat8bppIndexed, &data) != Gdiplus::Ok) return nullptr;
  for (int y = 0; y < pixels.height; ++y) {
    BYTE* row = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < pixels.width; ++x) {
      const UINT32 p = pixels.argb[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)];
      if (exact) {
        row[x] = index[p];
      } else {
        const int r = (static_cast<int>(p >> 16 & 0xFF) * 5 + 127) / 255;
        const int g = (static_cast<int>(p >> 8 & 0xFF) * 6 + 127) / 255;
        const int b = (static_cast<int>(p & 0xFF) * 5 + 127) / 255;
        row[x] = static_cast<BYTE>((r * 7 + g) * 6 + b);
      }
    }
  }
  bitmap->UnlockBits(&data);
  return bitmap;
}

struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};

bool HoldsPicture(IStream* encoded, int width, int height) {
  if (FAILED(encoded->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr))) return false;
  Gdiplus::Bitmap written(encoded);
  return written.GetLastStatus() == Gdiplus::Ok && static_cast<int>(written.GetWidth()) == width &&
         static_cast<int>(written.GetHeight()) == height;
}

// The encoded bytes of a memory stream, written whole to the file.
bool WriteEncodedFile(IStream* encoded, const std::wstring& path) {
  STATSTG facts{};
  HGLOBAL memory = nullptr;
  if (FAILED(encoded->Stat(&facts, STATFLAG_NONAME)) || FAILED(::GetHGlobalFromStream(encoded, &memory))) return false;
  const void* bytes = ::GlobalLock(memory);
  if (bytes == nullptr) return false;
  const bool written = WriteFileAtomically(
      std::filesystem::path(path),
      std::span(static_cast<const uint8_t*>(bytes), static_cast<std::size_t>(facts.cbSize.QuadPart)));
  ::GlobalUnlock(memory);
  return written;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Chinese() { return ::GetSystemDefaultLangID() == 0x0804; }

}  // namespace

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid) {
  UINT count = 0;
  UINT size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return -1;
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[size]);
  if (!buffer) return -1;
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return -1;
  for (UINT i = 0; i < count; ++i) {
    if (encoders[i].MimeType != nullptr && wcscmp(encoders[i].MimeType, mimeType) == 0) {
      *clsid = encoders[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void MakeEncoderSettings(int typeIndex, EncoderSettings& settings) {
  settings.used = ImageFileTypeFor(typeIndex).quality80;
  if (!settings.used) return;
  settings.quality = 80;
  settings.parameters.Count = 1;
  settings.parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  settings.parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  settings.parameters.Parameter[0].NumberOfValues = 1;
  settings.parameters.Parameter[0].Value = &settings.quality;
}

bool WriteImageFile(HBITMAP image, const std::wstring& path, int typeIndex) {
  const ImageFileType& type = ImageFileTypeFor(typeIndex);
  const std::string narrowMime = type.mimeType;
  const std::wstring mime(narrowMime.begin(), narrowMime.end());
  CLSID encoder{};
  if (GetEncoderClsid(mime.c_str(), &encoder) < 0) return false;
  Pixels pixels;
  if (!ReadPixels(image, pixels)) return false;

  std::unique_ptr<Gdiplus::Bitmap> picture;
  if (typeIndex == 4) {
    picture = IndexedCopy(pixels);
  } else {
    picture.reset(Gdiplus::Bitmap::FromHBITMAP(image, nullptr));
  }
  if (!picture || picture->GetLastStatus() != Gdiplus::Ok) return false;
  EncoderSettings settings;
  MakeEncoderSettings(typeIndex, settings);

  // Encoded into memory and checked there; only then does a file come into being, through
  // the programs' one way of writing a file whole into a folder others may write into too.
  IStream* stream = nullptr;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
  const std::unique_ptr<IStream, ComRelease> encoded(stream);
  const bool saved = picture->Save(encoded.get(), &encoder, settings.Get()) == Gdiplus::Ok;
  picture.reset();
  // Bytes of the type that hold no picture count as a failed write.
  return saved && HoldsPicture(encoded.get(), pixels.width, pixels.height) && WriteEncodedFile(encoded.get(), path);
}

int SaveCapturedImage(HBITMAP image) {
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  const std::wstring proposed =
      ToWideString(DefaultImageName({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}));
  const std::wstring filter = ToWideString(ImageFileFilter());
  std::vector<wchar_t> file(32768, L'\0');
  std::copy(proposed.begin(), proposed.end(), file.begin());
  // The dialog opens again after a "No" to the question below, with the type chosen before.
  DWORD typeIndex = 1;
  for (;;) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = typeIndex;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!::GetSaveFileNameW(&dialog)) return 0;
    typeIndex = dialog.nFilterIndex;
    const std::wstring chosen(file.data(), wcsnlen(file.data(), file.size()));
    const FinalImagePath final = MakeFinalImagePath(ToU16String(chosen), static_cast<int>(typeIndex));
    const std::wstring path = ToWideString(final.path);
    // The dialog asked only about the name as typed; ask again for the name with its extension.
    if (final.extensionAppended && Exists(path)) {
      const std::wstring question =
          path + (Chinese() ? L" \u5DF2\u5B58\u5728\u3002\n\u8981\u66FF\u6362\u5B83\u5417\uFF1F"
                            : L" already exists.\nDo you want to replace it?");
      if (::MessageBoxW(nullptr, question.c_str(), L"Clipcam", MB_YESNO | MB_ICONWARNING | MB_TOPMOST) != IDYES) {
        continue;
      }
    }
    if (!WriteImageFile(image, path, static_cast<int>(typeIndex))) {
      // In the language the user chose in the configuration program, whose files lie beside us.
      const std::wstring folder = ProgramFolder();
      const std::wstring message =
          ToWideString(ReadStoredLanguageText(ToU16String(folder), StringId::str_cutpic_savefailed)) + L"\n" + path;
      ::MessageBoxW(nullptr, message.c_str(), L"Clipcam", MB_OK | MB_ICONERROR | MB_TOPMOST);
    }
    return 1;
  }
}
