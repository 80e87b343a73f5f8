#include <gtest/gtest.h>

#include "controls/skin_scroll_bar.h"
#include "window_test_support.h"

namespace {

constexpr int kCell = 18;
constexpr int kBarLength = 200;

// Every cell of the 9 x 3 grid has its own colour (column in red, row in green) and a
// gradient, so a wrong cell or a wrong stretch shows in the pixels.
std::uint32_t SkinColour(int x, int y) {
  const int column = x / kCell;
  const int row = y / kCell;
  return (static_cast<std::uint32_t>(column * 25 + 10) << 16) | (static_cast<std::uint32_t>(row * 80 + 10) << 8) |
         static_cast<std::uint32_t>((x % kCell) * 8 + (y % kCell));
}

// The repeat timers are recorded and fired by hand, so the sequence is checked without waiting.
class ManualTimerBar : public CSkinScrollBar {
 public:
  std::vector<std::string> timers;
  void Fire(UINT id) { SendMessage(WM_TIMER, id); }

 protected:
  void StartRepeatTimer(UINT id, UINT milliseconds) override {
    timers.push_back("start " + std::to_string(id) + " " + std::to_string(milliseconds));
  }
  void StopRepeatTimer(UINT id) override { timers.push_back("stop " + std::to_string(id)); }
};

struct Request {
  WORD code;
  WORD position;
  DWORD at;
};

struct ScrollBar : ::testing::Test {
  test::HostWindow& host = test::SharedHost();
  CBitmap skin{test::MakeBitmap(9 * kCell + 1, 3 * kCell, SkinColour)};  // 163 x 54, as the editor's
  std::vector<Request> requests;

  void SetState(CSkinScrollBar& bar, int position) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, position, 0};
    bar.SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  }
  // The parent moves the position as a scrolling window would, and hands it back.
  void Answer(CSkinScrollBar& bar) {
    host.onScroll = [this, &bar](UINT, WPARAM wParam, LPARAM) {
      requests.push_back({LOWORD(wParam), HIWORD(wParam), ::GetTickCount()});
      ScrollState s = bar.State();
      int p = s.position;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: p -= 1; break;
        case SB_LINEDOWN: p += 1; break;
        case SB_PAGEUP: p -= 10; break;
        case SB_PAGEDOWN: p += 10; break;
        case SB_THUMBPOSITION: p = HIWORD(wParam); break;
        default: return;
      }
      SetState(bar, std::clamp(p, 0, 90));
    };
  }
  void Create(CSkinScrollBar& bar) {
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{300, 10, 320, 10 + kBarLength}, &host, 77));
    bar.SetBarSkin(skin);
    SetState(bar, 0);
    Answer(bar);
  }
  static LPARAM At(int y) { return MAKELPARAM(5, y); }
};

TEST_F(ScrollBar, SkinGivesTheThickness) {
  CSkinScrollBar bar;
  Create(bar);
  EXPECT_EQ(bar.Cell(), 18);
  const RECT rect = bar.GetWindowRect();
  EXPECT_EQ(rect.right - rect.left, 18);
  EXPECT_EQ(rect.bottom - rect.top, kBarLength);
}

TEST_F(ScrollBar, HeldArrowRepeatsAfter500ThenEvery100) {
  ManualTimerBar bar;
  Create(bar);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(kBarLength - 5));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, SB_LINEDOWN);
  EXPECT_EQ(bar.timers, (std::vector<std::string>{"start 200 500"}));

  bar.Fire(200);
  EXPECT_EQ(bar.timers, (std::vector<std::string>{"start 200 500", "stop 200", "start 100 100"}));
  EXPECT_EQ(requests.size(), 2u);
  bar.Fire(100);
  bar.Fire(100);
  EXPECT_EQ(requests.size(), 4u);

  // Off the arrow nothing repeats; back on it, it goes on.
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(100));
  bar.Fire(100);
  EXPECT_EQ(requests.size(), 4u);
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(kBarLength - 5));
  bar.Fire(100);
  EXPECT_EQ(requests.size(), 5u);

  bar.SendMessage(WM_LBUTTONUP, 0, At(kBarLength - 5));
  EXPECT_EQ(bar.timers.back(), "stop 100");
  EXPECT_EQ(bar.State().position, 5);
}

TEST_F(ScrollBar, RepeatStopsAtTheEndOfTheRange) {
  ManualTimerBar bar;
  Create(bar);
  SetState(bar, 89);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(kBarLength - 5));
  EXPECT_EQ(bar.State().position, 90);
  bar.Fire(200);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(bar.timers.back(), "stop 100");
  bar.SendMessage(WM_LBUTTONUP, 0, At(kBarLength - 5));

  requests.clear();
  SetState(bar, 1);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(5));
  EXPECT_EQ(bar.State().position, 0);
  bar.Fire(200);
  bar.SendMessage(WM_LBUTTONUP, 0, At(5));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, SB_LINEUP);
}

TEST_F(ScrollBar, HeldTrackRepeatsUntilTheThumbReachesThePointer) {
  ManualTimerBar bar;
  Create(bar);
  const int pointer = 150;
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(pointer));
  EXPECT_EQ(requests[0].code, SB_PAGEDOWN);
  bar.Fire(200);
  for (int i = 0; i < 20; ++i) bar.Fire(100);
  bar.SendMessage(WM_LBUTTONUP, 0, At(pointer));
  const RECT thumb = bar.PartRect(kPartThumb);
  EXPECT_TRUE(pointer >= thumb.top && pointer < thumb.bottom) << thumb.top << ".." << thumb.bottom;
  EXPECT_LT(requests.size(), 10u);
  for (const Request& r : requests) EXPECT_EQ(r.code, SB_PAGEDOWN);
}

TEST_F(ScrollBar, RealTimersKeepOrderAndSpacing) {
  // Lateness is possible on a loaded machine, earliness is not: only lower bounds are checked.
  CSkinScrollBar bar;
  Create(bar);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(kBarLength - 5));
  test::PumpFor(1200);
  bar.SendMessage(WM_LBUTTONUP, 0, At(kBarLength - 5));
  const size_t count = requests.size();
  test::PumpFor(300);
  EXPECT_EQ(requests.size(), count);  // nothing after the release
  ASSERT_GE(requests.size(), 3u);
  EXPECT_GE(requests[1].at - requests[0].at, 450u);
  for (size_t i = 2; i < requests.size(); ++i) EXPECT_GE(requests[i].at - requests[i - 1].at, 80u) << i;
}

TEST_F(ScrollBar, ThumbDragSendsTrackThenPosition) {
  CSkinScrollBar bar;
  Create(bar);
  SetState(bar, 20);
  const RECT thumb = bar.PartRect(kPartThumb);
  const int grab = thumb.top + 3;
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(grab));
  EXPECT_TRUE(bar.Dragging());
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(grab + 74));
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(grab + 74));  // no movement, no request
  // movable length 164 - 16 = 148, span 90: 74 pixels are 45 positions.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, SB_THUMBTRACK);
  EXPECT_EQ(requests[0].position, 20 + 45);
  SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  bar.SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.nTrackPos, 65);
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(grab + 1000));
  EXPECT_EQ(requests.back().position, 90);
  bar.SendMessage(WM_LBUTTONUP, 0, At(grab + 1000));
  EXPECT_EQ(requests.back().code, SB_THUMBPOSITION);
  EXPECT_EQ(requests.back().position, 90);
  EXPECT_FALSE(bar.Dragging());
  EXPECT_EQ(bar.State().dragPosition, -1);
  EXPECT_EQ(bar.State().position, 90);
}

TEST_F(ScrollBar, DrawnFromTheSkinCells) {
  CSkinScrollBar bar;
  Create(bar);
  SetState(bar, 45);
  test::Canvas canvas(kCell, kBarLength);
  bar.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
  const auto drawn = canvas.Pixels();
  auto at = [&](int x, int y) { return drawn[static_cast<size_t>(y * kCell + x)]; };
  // Arrows are whole cells of row 0, copied unscaled.
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      ASSERT_EQ(at(x, y), SkinColour(x, y));
      ASSERT_EQ(at(x, kBarLength - kCell + y), SkinColour(kCell + x, y));
    }
  }
  const ScrollLayout layout = bar.Layout();
  // Track tiles column 3; the thumb's caps are the first and last 3 pixels of column 2.
  EXPECT_EQ(at(4, kCell + 2), SkinColour(3 * kCell + 4, 2));
  EXPECT_EQ(at(4, kCell + kCell + 2), SkinColour(3 * kCell + 4, 2));
  EXPECT_EQ(at(4, layout.thumbOffset), SkinColour(2 * kCell + 4, 0));
  EXPECT_EQ(at(4, layout.thumbOffset + layout.thumb - 1), SkinColour(2 * kCell + 4, kCell - 1));
  EXPECT_EQ(at(4, layout.thumbOffset + 3), SkinColour(2 * kCell + 4, 3));
}

TEST_F(ScrollBar, WrapsAListBox) {
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT,
                          RECT{20, 60, 180, 260}, &host, 55));
  for (int i = 0; i < 100; ++i) list.AddString((L"Row " + std::to_wstring(i)).c_str());
  ASSERT_TRUE(AttachSkinScrollBars(list.m_hWnd, skin));
  EXPECT_FALSE(AttachSkinScrollBars(list.m_hWnd, skin));  // once only
  test::Pump();
  HWND frame = ::FindWindowExW(host.m_hWnd, nullptr, nullptr, L"SkinScrollBarFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(frame), 55);
  HWND limit = ::GetParent(list.m_hWnd);
  wchar_t title[16]{};
  ::GetWindowTextW(limit, title, 16);
  EXPECT_STREQ(title, L"LIMIT");

  CSkinScrollBar* vertical = SkinScrollBarOf(list.m_hWnd, true);
  ASSERT_NE(vertical, nullptr);
  list.Invalidate();
  list.UpdateWindow();  // the erase copies the list's scroll state into the skinned bar
  test::Pump();
  EXPECT_TRUE(vertical->IsWindowVisible());
  EXPECT_EQ(vertical->GetWindowRect().right - vertical->GetWindowRect().left, 18);
  EXPECT_EQ(vertical->State().maximum, 99);

  // A click on the skinned down arrow scrolls the list.
  const RECT bar = vertical->GetClientRect();
  vertical->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, bar.bottom - 5));
  vertical->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, bar.bottom - 5));
  EXPECT_EQ(list.GetTopIndex(), 1);
  EXPECT_EQ(vertical->State().position, 1);

  // Destroying the list removes the frame.
  list.DestroyWindow();
  test::Pump();
  EXPECT_EQ(::FindWindowExW(host.m_hWnd, nullptr, nullptr, L"SkinScrollBarFrame"), nullptr);
}

TEST_F(ScrollBar, BarIsDisabledWhenThePageHoldsEverything) {
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT,
                          RECT{20, 60, 180, 260}, &host, 57));
  for (int i = 0; i < 3; ++i) list.AddString(L"Row");
  ASSERT_TRUE(AttachSkinScrollBars(list.m_hWnd, skin));
  CSkinScrollBar* vertical = SkinScrollBarOf(list.m_hWnd, true);
  ASSERT_NE(vertical, nullptr);
  list.Invalidate();
  list.UpdateWindow();
  test::Pump();
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(list.m_hWnd, SB_VERT, &info);
  ASSERT_LT(info.nMax, static_cast<int>(info.nPage));
  EXPECT_FALSE(::IsWindowEnabled(vertical->m_hWnd));

  for (int i = 0; i < 60; ++i) list.AddString(L"More");
  list.Invalidate();
  list.UpdateWindow();
  test::Pump();
  EXPECT_TRUE(::IsWindowEnabled(vertical->m_hWnd));
  list.DestroyWindow();
}

}  // namespace
