// The capture tool's resources: the two bar bitmaps and the cursors with their hot spots in
// every set of scales, the icon and the capture sound in its exact format.
#include <gtest/gtest.h>

#include "capture/capture_geometry.h"
#include "layout/capture_layout.h"
#include "layout/resource_ids.h"
#include "resource_reading.h"

namespace {

TEST(ConfirmationBar, BothBitmapsAre24BitAtTheBarsSizeInEverySet) {
  for (int percent : kSkinSetPercents) {
    const Size size = Scale::FromPercent(percent)(kConfirmationBarSize);
    for (int resource : {kConfirmationBarNormalBitmap, kConfirmationBarHighlightBitmap}) {
      const int id = PictureSetResource(resource, percent);
      BitmapFacts facts = BitmapResource(id);
      ASSERT_TRUE(facts.loaded) << id;
      EXPECT_EQ(facts.width, size.width) << id;
      EXPECT_EQ(facts.height, size.height) << id;
      EXPECT_EQ(facts.bitsPerPixel, 24) << id;
    }
  }
}

TEST(Cursors, CarryTheirHotSpotsInEverySet) {
  for (int percent : kSkinSetPercents) {
    const Scale scale = Scale::FromPercent(percent);
    const Size size = scale(kCursorSize);
    for (auto [resource, hotSpot] :
         {std::pair{kPointingHandCursor, kPointingHandHotSpot}, std::pair{kArrowCursor, kArrowHotSpot}}) {
      const int id = PictureSetResource(resource, percent);
      HCURSOR cursor = static_cast<HCURSOR>(
          LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_CURSOR, size.width, size.height, 0));
      ASSERT_NE(cursor, nullptr) << id;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(cursor, &info)) << id;
      EXPECT_FALSE(info.fIcon) << id;
      EXPECT_EQ(static_cast<int>(info.xHotspot), scale(hotSpot).x) << id;
      EXPECT_EQ(static_cast<int>(info.yHotspot), scale(hotSpot).y) << id;
      BITMAP mask{};
      GetObjectW(info.hbmMask, sizeof mask, &mask);
      EXPECT_EQ(mask.bmWidth, size.width) << id;
      if (info.hbmColor) DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyCursor(cursor);
    }
  }
}

TEST(ProgramIcon, IsBound) {
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kClipcamIconResource)), nullptr);
}

TEST(CaptureSound, IsAWaveResourceInItsExactFormat) {
  ResourceBytes wave = FindResourceBytes(kCaptureSoundResource, L"WAVE");
  const SoundFormat& f = kCaptureSoundFormat;
  ASSERT_EQ(wave.size, 44u + f.dataBytes);
  EXPECT_EQ(memcmp(wave.data, "RIFF", 4), 0);
  EXPECT_EQ(memcmp(wave.data + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(LittleEndian16(wave.data + 20), 1);  // PCM
  EXPECT_EQ(LittleEndian16(wave.data + 22), f.channels);
  EXPECT_EQ(LittleEndian32(wave.data + 24), f.samplesPerSecond);
  EXPECT_EQ(LittleEndian16(wave.data + 34), f.bitsPerSample);
  EXPECT_EQ(memcmp(wave.data + 36, "data", 4), 0);
  EXPECT_EQ(LittleEndian32(wave.data + 40), 104896u);
}

}  // namespace
