#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "capture/capture_drawing.h"
#include "capture/capture_program.h"
#include "capture/image_saving.h"
#include "capture/magnifier.h"
#include "capture/save_dlg.h"
#include "layout/resource_ids.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;

CGdiplusSession gdiplus;

std::uint32_t Blocks(int x, int y) {
  static const std::uint32_t kColours[] = {0xC81E1E, 0x1EA028, 0x283CD2, 0xE6C828, 0x141414, 0xF0F0F0};
  return kColours[(x / 8 + 2 * (y / 8)) % 6];
}

TEST(GetEncoderClsid, FindsExactMimeTypesOnly) {
  CLSID clsid{};
  for (const wchar_t* mime : {L"image/png", L"image/jpeg", L"image/bmp", L"image/gif"}) {
    EXPECT_GE(GetEncoderClsid(mime, &clsid), 0) << mime;
  }
  for (const wchar_t* mime : {L"IMAGE/PNG", L"image/pn", L"image/png ", L""}) {
    EXPECT_EQ(GetEncoderClsid(mime, &clsid), -1) << mime;
  }
}

TEST(EncoderSettings, JpegGetsQualityEightyTheOthersNothing) {
  EncoderSettings jpeg;
  MakeEncoderSettings(2, jpeg);
  const Gdiplus::EncoderParameters* parameters = jpeg.Get();
  ASSERT_NE(parameters, nullptr);
  ASSERT_EQ(parameters->Count, 1u);
  const Gdiplus::EncoderParameter& quality = parameters->Parameter[0];
  EXPECT_EQ(quality.Guid, Gdiplus::EncoderQuality);
  EXPECT_EQ(quality.Type, 4u);  // long
  EXPECT_EQ(quality.NumberOfValues, 1u);
  EXPECT_EQ(*static_cast<const ULONG*>(quality.Value), 80u);
  for (int type : {1, 3, 4, 9}) {
    EncoderSettings other;
    MakeEncoderSettings(type, other);
    EXPECT_EQ(other.Get(), nullptr) << type;
  }
}

TEST(WriteImageFile, EveryTypeReadsBackWithItsPixels) {
  const fs::path folder = test::TempFolder(L"clipcam_write_test");
  CBitmap picture(test::MakeBitmap(40, 24, Blocks));
  const auto expected = test::ReadPixels(picture);
  const std::pair<int, const wchar_t*> types[] = {{1, L"a.png"}, {2, L"a.jpg"}, {3, L"a.bmp"}, {4, L"a.gif"}};
  for (const auto& [type, name] : types) {
    const fs::path path = folder / name;
    fs::remove(path);
    ASSERT_TRUE(WriteImageFile(picture, path.wstring(), type)) << type;
    Gdiplus::Bitmap read(path.c_str());
    ASSERT_EQ(read.GetLastStatus(), Gdiplus::Ok) << type;
    ASSERT_EQ(read.GetWidth(), 40u);
    ASSERT_EQ(read.GetHeight(), 24u);
    int worst = 0;
    long total = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) {
        Gdiplus::Color colour;
        read.GetPixel(x, y, &colour);
        const std::uint32_t want = expected[static_cast<size_t>(y * 40 + x)];
        for (int error : {std::abs(colour.GetR() - static_cast<int>(want >> 16 & 0xFF)),
                          std::abs(colour.GetG() - static_cast<int>(want >> 8 & 0xFF)),
                          std::abs(colour.GetB() - static_cast<int>(want & 0xFF))}) {
          worst = std::max(worst, error);
          total += error;
        }
      }
    }
    // JPEG is lossy (judged by the mean error); the others carry every pixel exactly.
    if (type == 2) {
      EXPECT_LE(total / (40 * 24 * 3), 16) << type;
    } else {
      EXPECT_EQ(worst, 0) << type;
    }
  }
}

TEST(WriteImageFile, GifOfAPictureWithManyColoursIsNotEmpty) {
  const fs::path path = test::TempFolder(L"clipcam_write_test") / L"gradient.gif";
  CBitmap picture(test::MakeBitmap(64, 64, [](int x, int y) {
    return static_cast<std::uint32_t>(x * 4 << 16 | y * 4 << 8 | (x + y) * 2);
  }));
  ASSERT_TRUE(WriteImageFile(picture, path.wstring(), 4));
  Gdiplus::Bitmap read(path.c_str());
  ASSERT_EQ(read.GetLastStatus(), Gdiplus::Ok);
  Gdiplus::Color corner;
  read.GetPixel(63, 63, &corner);
  EXPECT_GT(corner.GetR(), 200);  // the nearest colour of the cube, not an empty picture
  EXPECT_GT(corner.GetG(), 200);
}

TEST(WriteImageFile, FailsIntoAMissingFolderAndLeavesNothing) {
  const fs::path folder = test::TempFolder(L"clipcam_write_test") / L"missing";
  fs::remove_all(folder);
  CBitmap picture(test::MakeBitmap(8, 8, Blocks));
  EXPECT_FALSE(WriteImageFile(picture, (folder / L"a.png").wstring(), 1));
  EXPECT_FALSE(fs::exists(folder));
}

TEST(WriteImageFile, ReplacesAnExistingFileWhole) {
  const fs::path path = test::TempFolder(L"clipcam_write_test") / L"again.bmp";
  CBitmap small(test::MakeBitmap(8, 8, Blocks));
  CBitmap large(test::MakeBitmap(30, 20, Blocks));
  ASSERT_TRUE(WriteImageFile(small, path.wstring(), 3));
  ASSERT_TRUE(WriteImageFile(large, path.wstring(), 3));
  Gdiplus::Bitmap read(path.c_str());
  EXPECT_EQ(read.GetWidth(), 30u);
}

// The user may save into a folder others can write into: what they put there, at the name
// the file used to be written under first among others, is neither written, followed nor
// removed, whether the save succeeds or fails at the end (the target is a folder).
TEST(WriteImageFile, LeavesWhatOthersPutInTheFolderAlone) {
  const fs::path folder = test::TempFolder(L"clipcam_shared_folder");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto put = [&](const wchar_t* name) { std::ofstream(folder / name, std::ios::binary) << "theirs"; };
  const auto list = [&] {
    std::map<std::wstring, std::uintmax_t> sizes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      sizes[entry.path().filename().wstring()] = entry.is_directory() ? 0 : entry.file_size();
    }
    return sizes;
  };
  put(L"shot.png.part");
  put(L"other.png");
  fs::create_directory(folder / L"folder.png");
  put(L"folder.png.part");
  CBitmap picture(test::MakeBitmap(16, 16, Blocks));
  auto expected = list();

  ASSERT_TRUE(WriteImageFile(picture, (folder / L"shot.png").wstring(), 1));
  const auto written = list();
  ASSERT_EQ(written.count(L"shot.png"), 1u);
  expected[L"shot.png"] = written.at(L"shot.png");
  EXPECT_EQ(written, expected);

  EXPECT_FALSE(WriteImageFile(picture, (folder / L"folder.png").wstring(), 1));
  EXPECT_EQ(list(), expected);
  std::ifstream planted(folder / L"shot.png.part", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "theirs");
  planted.close();
  fs::remove_all(folder);
}

// The sound is started from the program's WAVE resource without waiting for it.
struct PlayedSound {
  LPCWSTR name;
  HMODULE module;
  DWORD flags;
  int calls = 0;
} g_played;

BOOL WINAPI RecordSound(LPCWSTR name, HMODULE module, DWORD flags) {
  g_played = {name, module, flags, g_played.calls + 1};
  return TRUE;
}

TEST(CaptureSound, PlaysResource4002Asynchronously) {
  g_played = {};
  EXPECT_TRUE(PlayCaptureSoundResource(&RecordSound));
  EXPECT_EQ(g_played.calls, 1);
  EXPECT_EQ(g_played.name, MAKEINTRESOURCEW(kCaptureSoundResource));
  EXPECT_EQ(g_played.module, GetModuleHandleW(nullptr));
  EXPECT_EQ(g_played.flags & (SND_RESOURCE | SND_ASYNC), static_cast<DWORD>(SND_RESOURCE | SND_ASYNC));
  EXPECT_NE(FindResourceW(g_played.module, g_played.name, L"WAVE"), nullptr);
}

// Acts on the open bar from inside its modal loop.
std::function<void(HWND, CSaveDlg&)> g_onBar;
CSaveDlg* g_bar = nullptr;

void CALLBACK ActOnBar(HWND, UINT, UINT_PTR id, DWORD) {
  HWND bar = FindWindowW(nullptr, L"Clipcam Save");
  if (bar == nullptr || !IsWindowVisible(bar)) return;
  KillTimer(nullptr, id);
  auto action = std::move(g_onBar);
  g_onBar = nullptr;
  if (action) action(bar, *g_bar);
}

INT_PTR RunBar(int x, int y, std::function<void(HWND, CSaveDlg&)> action) {
  CSaveDlg bar(&test::SharedHost());
  bar.m_x = x;
  bar.m_y = y;
  g_bar = &bar;
  g_onBar = std::move(action);
  SetTimer(nullptr, 0, 30, &ActOnBar);
  return bar.DoModal();
}

TEST(SaveBar, SitsWhereToldAndSavesOrCancels) {
  EXPECT_EQ(RunBar(300, 200,
                   [](HWND window, CSaveDlg& bar) {
                     RECT rect;
                     GetWindowRect(window, &rect);
                     EXPECT_EQ(rect.left, 300);
                     EXPECT_EQ(rect.top, 200);
                     EXPECT_EQ(rect.right - rect.left, 154);
                     EXPECT_EQ(rect.bottom - rect.top, 29);
                     EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
                     EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
                     EXPECT_EQ(bar.SaveButton().GetDlgCtrlID(), 0);
                     EXPECT_EQ(bar.CancelButton().GetDlgCtrlID(), 0);
                     const SaveBarCaptions captions = SaveBarCaptionsFor(GetSystemDefaultLangID());
                     EXPECT_EQ(bar.SaveButton().Caption(), captions.save);
                     EXPECT_EQ(bar.CancelButton().Caption(), captions.cancel);
                     test::SaveScreenshot(test::TempFolder(L"clipcam_shots") / L"save_bar.png");
                     SendMessageW(bar.SaveButton(), BM_CLICK, 0, 0);
                   }),
            IDOK);
  EXPECT_EQ(RunBar(10, 10, [](HWND, CSaveDlg& bar) { SendMessageW(bar.CancelButton(), BM_CLICK, 0, 0); }), IDCANCEL);
  EXPECT_EQ(RunBar(10, 10, [](HWND window, CSaveDlg&) { PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0); }), IDCANCEL);
  EXPECT_EQ(RunBar(10, 10, [](HWND window, CSaveDlg&) { PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0); }), IDOK);
}

TEST(SaveBar, CaptionsFollowTheSystemsDefaultLanguage) {
  EXPECT_STREQ(SaveBarCaptionsFor(0x0804).save, L"\u4FDD\u5B58");
  EXPECT_STREQ(SaveBarCaptionsFor(0x0804).cancel, L"\u53D6\u6D88");
  for (LANGID other : {0x0409, 0x0404, 0x0407, 0x0411}) {
    EXPECT_STREQ(SaveBarCaptionsFor(other).save, L"Save") << other;
    EXPECT_STREQ(SaveBarCaptionsFor(other).cancel, L"Cancel") << other;
  }
}

TEST(DrawOutline, DrawsInsideTheSelectionWithItsLabel) {
  test::Canvas canvas(300, 200, 0x00808080);
  DrawOutline(canvas.dc, true, OutlineShape::Rectangle, 3, RGB(255, 0, 0), RECT{50, 40, 250, 140});
  const auto pixels = canvas.Pixels();
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 300 + x)]; };
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(at(50 + d, 90), 0xFF0000u) << d;   // three pixels wide, inside
    EXPECT_EQ(at(249 - d, 90), 0xFF0000u) << d;
    EXPECT_EQ(at(150, 40 + d), 0xFF0000u) << d;
  }
  EXPECT_EQ(at(49, 90), 0x808080u);
  EXPECT_EQ(at(53, 90), 0x808080u);
  EXPECT_EQ(at(250, 90), 0x808080u);
  // "201x101", white on black, centred.
  int white = 0;
  int black = 0;
  for (int y = 80; y < 100; ++y) {
    for (int x = 120; x < 180; ++x) {
      white += at(x, y) == 0xFFFFFFu;
      black += at(x, y) == 0x000000u;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(black, 100);
}

TEST(CopyBitmap, CopiesSizeAndPixels) {
  CBitmap source(test::MakeBitmap(33, 17, Blocks));
  CBitmap copy(CopyBitmap(source));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), source.Get());
  EXPECT_EQ(test::ReadPixels(copy), test::ReadPixels(source));
  EXPECT_EQ(CopyBitmap(nullptr), nullptr);
}

HBITMAP g_shownPicture = nullptr;

LRESULT CALLBACK ShowPicture(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return ::DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(window, &paint);
  CMemoryDC memory(dc);
  CSelectObject select(memory, g_shownPicture);
  ::BitBlt(dc, 0, 0, 400, 300, memory, 0, 0, SRCCOPY);
  ::EndPaint(window, &paint);
  return 0;
}

// The copy in strips is the same picture as one copy of the screen, with a last strip that is
// shorter than the others, and with one strip only.
TEST(CopyScreen, EqualsOneCopyOfTheScreen) {
  CBitmap picture(test::MakeBitmap(400, 300, Blocks));
  g_shownPicture = picture;
  WNDCLASSW type{};
  type.lpfnWndProc = ShowPicture;
  type.hInstance = ::GetModuleHandleW(nullptr);
  type.lpszClassName = L"CopyScreenPattern";
  ::RegisterClassW(&type);
  HWND window = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, type.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0,
                                  0, 400, 300, nullptr, nullptr, type.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  ::UpdateWindow(window);
  auto oneCopy = [](int width, int height) {
    CClientDC screen(nullptr);
    CMemoryDC memory(screen);
    CBitmap copy(::CreateCompatibleBitmap(screen, width, height));
    CSelectObject select(memory, copy);
    ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    return test::ReadPixels(copy);
  };
  // The pattern is on the screen once the window's pixels have reached it.
  const auto shown = test::ReadPixels(picture);
  for (int i = 0; i < 100 && oneCopy(400, 300) != shown; ++i) test::PumpFor(50);
  ASSERT_EQ(oneCopy(400, 300), shown);
  for (const SIZE size : {SIZE{400, 300}, SIZE{1000, 301}, SIZE{57, 2}, SIZE{20, 1}}) {
    CBitmap copy(CopyScreen(size.cx, size.cy));
    ASSERT_TRUE(copy) << size.cx << "x" << size.cy;
    EXPECT_EQ(test::ReadPixels(copy), oneCopy(size.cx, size.cy)) << size.cx << "x" << size.cy;
  }
  EXPECT_EQ(CopyScreen(0, 10), nullptr);
  ::DestroyWindow(window);
  ::UnregisterClassW(type.lpszClassName, type.hInstance);
}

TEST(Magnifier, KeepsTheScaleAndShowsABlackBandAtTheLeftEdge) {
  test::Canvas screen(400, 300, 0);
  CBitmap frozen(test::MakeBitmap(400, 300, [](int x, int) { return x < 10 ? 0x0000FFu : 0x00FF00u; }));
  {
    CMemoryDC frozenDC(screen.dc);
    CSelectObject select(frozenDC, frozen);
    CWinCaptureHelper magnifier(&test::SharedHost());
    ASSERT_TRUE(magnifier.Create(&test::SharedHost()));
    magnifier.SetSource(frozenDC, 400, 300);
    magnifier.Update(POINT{2, 150}, false);
    const SIZE size = magnifier.Zoom().DrawingSize();
    EXPECT_GT(size.cx, 100);
    test::Canvas drawn(size.cx, size.cy, 0x00808080);
    magnifier.Zoom().DrawMagnified(drawn.dc);
    const auto pixels = drawn.Pixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * size.cx + x)]; };
    const int row = size.cy / 4;
    const int fx = (size.cx / 3) / 2 + 1;
    // Columns left of the screen edge are black; then each blue screen pixel is 3 wide.
    const int band = static_cast<int>(static_cast<float>(size.cx) * (static_cast<float>(fx - 2) / static_cast<float>(2 * fx)));
    EXPECT_EQ(at(0, row), 0u);
    EXPECT_EQ(at(band - 1, row), 0u);
    EXPECT_EQ(at(band + 1, row), 0x0000FFu);
    int blue = 0;
    for (int x = 0; x < size.cx; ++x) blue += at(x, row) == 0x0000FFu;
    EXPECT_NEAR(blue, 10 * 3, 3);
    magnifier.DestroyWindow();
  }
}

}  // namespace
