// The capture tool's resources: the two bar bitmaps, the cursors with their hot spots, the
// icon and the capture sound in its exact format.
#include <gtest/gtest.h>

#include "layout/capture_layout.h"
#include "layout/resource_ids.h"
#include "resource_reading.h"

namespace {

TEST(ConfirmationBar, BothBitmapsAre24BitAtTheBarsSize) {
  for (int id : {kConfirmationBarNormalBitmap, kConfirmationBarHighlightBitmap}) {
    BitmapFacts facts = BitmapResource(id);
    ASSERT_TRUE(facts.loaded) << id;
    EXPECT_EQ(facts.width, kConfirmationBarSize.width) << id;
    EXPECT_EQ(facts.height, kConfirmationBarSize.height) << id;
    EXPECT_EQ(facts.bitsPerPixel, 24) << id;
  }
}

TEST(Cursors, CarryTheirHotSpots) {
  for (auto [id, hotSpot] : {std::pair{kPointingHandCursor, kPointingHandHotSpot}, std::pair{kArrowCursor, kArrowHotSpot}}) {
    HCURSOR cursor = static_cast<HCURSOR>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    ASSERT_NE(cursor, nullptr) << id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info)) << id;
    EXPECT_FALSE(info.fIcon) << id;
    EXPECT_EQ(static_cast<int>(info.xHotspot), hotSpot.x) << id;
    EXPECT_EQ(static_cast<int>(info.yHotspot), hotSpot.y) << id;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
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
