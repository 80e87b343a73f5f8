#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dialogs/progress_dlg.h"
#include "window_test_support.h"

namespace {

constexpr std::uint32_t kBar = 0x336699;
constexpr std::uint32_t kFill = 0xCC3300;
constexpr int kWidth = 340;
constexpr int kHeight = 90;

struct ProgressSkins {
  std::filesystem::path folder = test::TempFolder(L"tavix_progress_test");
  ProgressSkins() {
    CBitmap bar(test::MakeBitmap(kWidth, kHeight, [](int, int) { return kBar; }));
    CBitmap fill(test::MakeBitmap(kWidth, kHeight, [](int, int) { return kFill; }));
    test::SavePng(bar, folder / L"progress_normal.png");
    test::SavePng(fill, folder / L"progress_over.png");
  }
  std::wstring Folder() const { return folder.wstring() + L"\\"; }
};

void Configure(CProgressDlg& dialog, const ProgressSkins& skins) {
  dialog.SetSkinFolder(skins.Folder());
  dialog.m_minimum = 0;
  dialog.m_maximum = 100;
  dialog.m_fillRange = RECT{59, 67, 298, 76};
}

// Where the fill stops along row y of a rendering.
int FillEdge(CProgressDlg& dialog, int y) {
  test::Canvas canvas(kWidth, kHeight);
  dialog.Render(canvas.dc, kWidth, kHeight);
  const auto pixels = canvas.Pixels();
  int x = 0;
  while (x < kWidth && pixels[static_cast<size_t>(y * kWidth + x)] == kFill) ++x;
  for (int rest = x; rest < kWidth; ++rest) {
    if (pixels[static_cast<size_t>(y * kWidth + rest)] != kBar) return -1;
  }
  return x;
}

TEST(ProgressDialog, ValuesInAndOutOfRange) {
  ProgressSkins skins;
  test::HostWindow& host = test::SharedHost();
  CProgressDlg dialog(&host);
  Configure(dialog, skins);
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(dialog.GetWindowText(), L"ProgressDlg.");
  const RECT rect = dialog.GetWindowRect();
  const RECT parent = host.GetWindowRect();
  EXPECT_EQ(rect.right - rect.left, kWidth);
  EXPECT_EQ(rect.bottom - rect.top, kHeight);
  EXPECT_EQ(rect.left, parent.left + (parent.right - parent.left - kWidth) / 2);
  EXPECT_EQ(rect.top, parent.top + (parent.bottom - parent.top - kHeight) / 2);

  struct Case {
    WPARAM value;
    int position;
    int edge;
  };
  const Case cases[] = {{50, 50, 178}, {100, 100, 298}, {0, 0, 59}, {75, 75, 59 + 75 * 239 / 100},
                        {101, 0, 59},  {static_cast<WPARAM>(-1), 0, 59}};
  for (const Case& c : cases) {
    EXPECT_EQ(dialog.SendMessage(kMessageProgress, c.value), 1);
    EXPECT_EQ(dialog.Position(), c.position) << c.value;
    EXPECT_EQ(FillEdge(dialog, 5), c.edge) << c.value;
  }
  test::SaveScreenshot(test::TempFolder(L"tavix_screens") / L"progress.png");
  dialog.DestroyWindow();
}

TEST(ProgressDialog, TextAndItsFallbackLayout) {
  ProgressSkins skins;
  CProgressDlg dialog;
  Configure(dialog, skins);
  ASSERT_TRUE(dialog.Create());
  auto textPixels = [&](RECT area) {
    test::Canvas canvas(kWidth, kHeight);
    dialog.Render(canvas.dc, kWidth, kHeight);
    const auto pixels = canvas.Pixels();
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const std::uint32_t p = pixels[static_cast<size_t>(y * kWidth + x)];
        count += p != kBar && p != kFill;
      }
    }
    return count;
  };
  dialog.SetProgressText(L"Writing the profile", 100, 10, 330, 30);
  EXPECT_GT(textPixels({100, 10, 330, 30}), 20);
  EXPECT_EQ(textPixels({0, 35, kWidth, kHeight}), 0);
  // A rectangle whose right edge lies left of its left edge falls back to 45, 40, 200, 25.
  dialog.SetProgressText(L"Writing the profile", 330, 10, 100, 30);
  EXPECT_EQ(textPixels({0, 0, kWidth, 38}), 0);
  EXPECT_GT(textPixels({45, 40, 245, 65}), 20);
  dialog.DestroyWindow();
}

TEST(ProgressDialog, WorkerPostsProgressAndCloses) {
  ProgressSkins skins;
  CProgressDlg dialog;
  Configure(dialog, skins);
  dialog.SetProgressText(L"Writing", 35, 20, 280, 50);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    HWND window = nullptr;
    for (int i = 0; i < 500 && window == nullptr; ++i) {
      window = ::FindWindowW(nullptr, L"ProgressDlg.");
      if (window == nullptr) ::Sleep(10);
    }
    if (window != nullptr) {
      ::PostMessageW(window, kMessageProgress, 30, 0);
      ::PostMessageW(window, kMessageProgress, 60, 0);
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    done = true;
  });
  dialog.DoModal();
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(dialog.Position(), 60);
  EXPECT_FALSE(dialog.PicturesLoaded());  // released on WM_CLOSE
}

}  // namespace
