#include <gtest/gtest.h>

#include <string>

#include "capture/image_file_types.h"

namespace {

TEST(DefaultImageName, LeavesTheHourOut) {
  EXPECT_EQ(DefaultImageName({2031, 3, 5, 10, 7, 42}), u"Image203103050742");
  EXPECT_EQ(DefaultImageName({1999, 12, 31, 23, 59, 0}), u"Image199912315900");
}

TEST(FinalImagePath, AppendsTheTypesExtensionUnlessTheNameHasOneOfIts) {
  struct Case {
    const char16_t* chosen;
    int type;
    const char16_t* path;
    bool appended;
  } cases[] = {
      {u"C:\\pics\\a", 2, u"C:\\pics\\a.jpg", true},
      {u"shot.png", 1, u"shot.png", false},
      {u"SHOT.PNG", 1, u"SHOT.PNG", false},
      {u"a.bmp", 3, u"a.bmp", false},
      {u"a.Gif", 4, u"a.Gif", false},
      {u"a.png", 2, u"a.png.jpg", true},  // the type decides the encoding
      // Every usual extension of the chosen type counts, in any case.
      {u"a.jpeg", 2, u"a.jpeg", false},
      {u"a.JPG", 2, u"a.JPG", false},
      {u"a.jpe", 2, u"a.jpe", false},
      {u"a.jfif", 2, u"a.jfif", false},
      {u"a.dib", 3, u"a.dib", false},
      {u"a.jpeg", 1, u"a.jpeg.png", true},  // of another type only
      {u"a.jpeg", 3, u"a.jpeg.bmp", true},
      {u"jpeg", 2, u"jpeg.jpg", true},  // no dot, no extension
      {u"a.xjpeg", 2, u"a.xjpeg.jpg", true},
      {u"png", 1, u"png.png", true},
      {u"x", 7, u"x.png", true},  // an unknown type is written as PNG
      {u"x.jpeg", 7, u"x.jpeg.png", true},
  };
  for (const Case& c : cases) {
    const FinalImagePath final = MakeFinalImagePath(c.chosen, c.type);
    EXPECT_EQ(final.path, c.path);
    EXPECT_EQ(final.extensionAppended, c.appended);
  }
}

TEST(ImageFileTypes, EncodersByIndex) {
  EXPECT_STREQ(ImageFileTypeFor(1).mimeType, "image/png");
  EXPECT_STREQ(ImageFileTypeFor(2).mimeType, "image/jpeg");
  EXPECT_TRUE(ImageFileTypeFor(2).quality80);
  EXPECT_STREQ(ImageFileTypeFor(3).mimeType, "image/bmp");
  EXPECT_STREQ(ImageFileTypeFor(4).mimeType, "image/gif");
  for (int other : {0, 5, -1}) EXPECT_STREQ(ImageFileTypeFor(other).mimeType, "image/png");
  for (int index : {1, 3, 4}) EXPECT_FALSE(ImageFileTypeFor(index).quality80);
}

TEST(ImageFileFilter, PairsNamesAndPatternsWithoutTrailingBlanks) {
  const std::u16string filter = ImageFileFilter();
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = filter.find(u'\0', start)) != std::u16string::npos && end > start; start = end + 1) {
    parts.push_back(filter.substr(start, end - start));
  }
  ASSERT_EQ(parts, (std::vector<std::u16string>{u"PNG Format (*.png)", u"*.png", u"JPEG Format (*.jpg)", u"*.jpg",
                                                u"BMP Format (*.bmp)", u"*.bmp", u"GIF Format (*.gif)", u"*.gif"}));
  EXPECT_EQ(filter.substr(filter.size() - 2), std::u16string(2, u'\0'));
}

}  // namespace
