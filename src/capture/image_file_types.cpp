#include "capture/image_file_types.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<ImageFileType, 4> kTypes{{
    {{u".png"}, "image/png", false},
    {{u".jpg", u".jpeg", u".jpe", u".jfif"}, "image/jpeg", true},
    {{u".bmp", u".dib"}, "image/bmp", false},
    {{u".gif"}, "image/gif", false},
}};

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool EndsWithIgnoringCase(std::u16string_view text, std::u16string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::u16string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (Lower(tail[i]) != Lower(ending[i])) return false;
  }
  return true;
}

}  // namespace

const ImageFileType& ImageFileTypeFor(int typeIndex) {
  if (typeIndex < 1 || typeIndex > static_cast<int>(kTypes.size())) return kTypes[0];
  return kTypes[static_cast<std::size_t>(typeIndex - 1)];
}

std::u16string ImageFileFilter() {
  // No blank after a pattern: "*.png " matches no file.
  static constexpr std::u16string_view kPairs[] = {
      u"PNG Format (*.png)", u"*.png", u"JPEG Format (*.jpg)", u"*.jpg",
      u"BMP Format (*.bmp)", u"*.bmp", u"GIF Format (*.gif)", u"*.gif",
  };
  std::u16string filter;
  for (std::u16string_view part : kPairs) {
    filter += part;
    filter += u'\0';
  }
  filter += u'\0';
  return filter;
}

std::u16string DefaultImageName(const CaptureTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "Image%04d%02d%02d%02d%02d", time.year, time.month, time.day, time.minute,
                time.second);
  std::u16string name;
  for (const char* c = text; *c != '\0'; ++c) name += static_cast<char16_t>(*c);
  return name;
}

FinalImagePath MakeFinalImagePath(std::u16string_view chosen, int typeIndex) {
  const ImageFileType& type = ImageFileTypeFor(typeIndex);
  FinalImagePath result{std::u16string(chosen), false};
  for (std::u16string_view extension : type.extensions) {
    if (!extension.empty() && EndsWithIgnoringCase(chosen, extension)) return result;
  }
  result.path += type.Extension();
  result.extensionAppended = true;
  return result;
}
