#pragma once

#include <array>
#include <string>
#include <string_view>

// The picture types of the save dialog, by the dialog's 1-based type index.
struct ImageFileType {
  // With their dots; the first is the one appended, the others name the type as well
  // (".jpeg" is a JPEG file as much as ".jpg").
  std::array<std::u16string_view, 4> extensions;
  const char* mimeType;
  bool quality80;  // JPEG: quality 80 is passed to the encoder
  std::u16string_view Extension() const { return extensions[0]; }
};

// Types outside 1..4 are written as PNG.
const ImageFileType& ImageFileTypeFor(int typeIndex);

// The save dialog's filter: pairs of name and pattern, each ending in a NUL, then a NUL.
std::u16string ImageFileFilter();

// The proposed name for a capture at the given UTC time: Image, year, month, day, minute,
// second (the hour is not part of it).
struct CaptureTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
std::u16string DefaultImageName(const CaptureTime& time);

// The path to write: the chosen one, with the type's extension appended unless it already
// ends with one of the type's extensions (in any case).
struct FinalImagePath {
  std::u16string path;
  bool extensionAppended = false;
};
FinalImagePath MakeFinalImagePath(std::u16string_view chosen, int typeIndex);
