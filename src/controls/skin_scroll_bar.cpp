#include "controls/skin_scroll_bar.h"

#include <algorithm>
#include <string>

namespace {

// Repeats a source rectangle over a target rectangle (the last copies cut to fit).
void Tile(HDC target, const RECT& to, HDC source, const RECT& from) {
  const int w = from.right - from.left;
  const int h = from.bottom - from.top;
  if (w <= 0 || h <= 0) return;
  for (int y = to.top; y < to.bottom; y += h) {
    for (int x = to.left; x < to.right; x += w) {
      ::BitBlt(target, x, y, std::min(w, static_cast<int>(to.right) - x), std::min(h, static_cast<int>(to.bottom) - y),
               source, from.left, from.top, SRCCOPY);
    }
  }
}

}  // namespace

bool CSkinScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CScrollBar::Create(style, rect, parent, id);
}

void CSkinScrollBar::SetBarSkin(HBITMAP skin) {
  skin_ = skin;
  BITMAP info{};
  if (skin != nullptr && ::GetObjectW(skin, sizeof info, &info) != 0) {
    cell_ = info.bmWidth / 9;
    rowHeight_ = info.bmHeight / 3;
  }
  if (m_hWnd == nullptr) return;
  RECT rect = GetWindowRect();
  HWND parent = GetParent();
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  if (Vertical()) {
    rect.right = rect.left + cell_;
  } else {
    rect.bottom = rect.top + cell_;
  }
  MoveWindow(rect);
}

int CSkinScrollBar::Column(int part) const {
  const int base = Vertical() ? 0 : 4;
  switch (part) {
    case kPartLineUp: return base;
    case kPartLineDown: return base + 1;
    case kPartThumb: return base + 2;
    default: return base + 3;
  }
}

RECT CSkinScrollBar::PartRect(int part) const {
  const ScrollLayout layout = Layout();
  const int start = layout.PartStart(part);
  const int end = layout.PartEnd(part);
  return Vertical() ? RECT{0, start, cell_, end} : RECT{start, 0, end, cell_};
}

int CSkinScrollBar::HitTest(POINT point) const { return HitTestScrollBar(Layout(), Along(point)); }

void CSkinScrollBar::SendRequest(WORD code, int position) {
  ::SendMessageW(GetParent(), Vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(m_hWnd));
}

void CSkinScrollBar::DrawCell(HDC dc, const RECT& target, int column, int row, bool stretch) {
  if (skin_ == nullptr) return;
  CMemoryDC skinDC(dc);
  CSelectObject select(skinDC, skin_);
  const int w = target.right - target.left;
  const int h = target.bottom - target.top;
  if (!stretch || (w == cell_ && h == cell_)) {
    ::BitBlt(dc, target.left, target.top, w, h, skinDC, column * cell_, row * rowHeight_, SRCCOPY);
  } else {
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, target.left, target.top, w, h, skinDC, column * cell_, row * rowHeight_, cell_, cell_, SRCCOPY);
  }
}

void CSkinScrollBar::DrawArrow(HDC dc, int part, int row) {
  const RECT rect = PartRect(part);
  if (rect.right > rect.left && rect.bottom > rect.top) DrawCell(dc, rect, Column(part), row, true);
}

void CSkinScrollBar::DrawTrack(HDC dc, int from, int to) {
  if (skin_ == nullptr || to <= from) return;
  CMemoryDC skinDC(dc);
  CSelectObject select(skinDC, skin_);
  const int column = Column(kPartPageUp);
  const RECT cell{column * cell_, 0, column * cell_ + cell_, cell_};
  const RECT target = Vertical() ? RECT{0, from, cell_, to} : RECT{from, 0, to, cell_};
  Tile(dc, target, skinDC, cell);
}

void CSkinScrollBar::DrawThumb(HDC dc, int row) {
  const ScrollLayout layout = Layout();
  if (skin_ == nullptr || layout.thumb <= 0) return;
  CMemoryDC skinDC(dc);
  CSelectObject select(skinDC, skin_);
  const int column = Column(kPartThumb);
  const int cx = column * cell_;
  const int cy = row * rowHeight_;
  const int start = layout.thumbOffset;
  const int end = layout.thumbOffset + layout.thumb;
  const int cap = std::min(capLength_, layout.thumb / 2);
  if (Vertical()) {
    ::BitBlt(dc, 0, start, cell_, cap, skinDC, cx, cy, SRCCOPY);
    ::BitBlt(dc, 0, end - cap, cell_, cap, skinDC, cx, cy + cell_ - cap, SRCCOPY);
    Tile(dc, RECT{0, start + cap, cell_, end - cap}, skinDC,
         RECT{cx, cy + capLength_, cx + cell_, cy + cell_ - capLength_});
  } else {
    ::BitBlt(dc, start, 0, cap, cell_, skinDC, cx, cy, SRCCOPY);
    ::BitBlt(dc, end - cap, 0, cap, cell_, skinDC, cx + cell_ - cap, cy, SRCCOPY);
    Tile(dc, RECT{start + cap, 0, end - cap, cell_}, skinDC,
         RECT{cx + capLength_, cy, cx + cell_ - capLength_, cy + cell_});
  }
}

void CSkinScrollBar::Paint(HDC dc) {
  const ScrollLayout layout = Layout();
  DrawArrow(dc, kPartLineUp, pressedPart_ == kPartLineUp && !outside_ ? 2 : hoveredPart_ == kPartLineUp ? 1 : 0);
  DrawArrow(dc, kPartLineDown,
            pressedPart_ == kPartLineDown && !outside_ ? 2 : hoveredPart_ == kPartLineDown ? 1 : 0);
  DrawTrack(dc, layout.PartStart(kPartPageUp), layout.PartEnd(kPartPageUp));
  DrawTrack(dc, layout.PartStart(kPartPageDown), layout.PartEnd(kPartPageDown));
  DrawThumb(dc, dragging_ ? 2 : hoveredPart_ == kPartThumb ? 1 : 0);
}

void CSkinScrollBar::Redraw(int thumbRow) {
  CClientDC dc(m_hWnd);
  const ScrollLayout layout = Layout();
  DrawTrack(dc, layout.PartStart(kPartPageUp), layout.PartEnd(kPartPageUp));
  DrawTrack(dc, layout.PartStart(kPartPageDown), layout.PartEnd(kPartPageDown));
  DrawThumb(dc, thumbRow);
}

void CSkinScrollBar::HoverStep(POINT point) {
  const int part = point.x < 0 && point.y < 0 ? kPartNone : HitTest(point);
  if (part == hoveredPart_) return;
  CClientDC dc(m_hWnd);
  const int old = hoveredPart_;
  hoveredPart_ = part;
  if (old == kPartLineUp || old == kPartLineDown) DrawArrow(dc, old, 0);
  if (old == kPartThumb) DrawThumb(dc, 0);
  if (part == kPartLineUp || part == kPartLineDown) DrawArrow(dc, part, 1);
  if (part == kPartThumb) DrawThumb(dc, 1);
}

void CSkinScrollBar::OnRepeatTimer(UINT id) {
  if (id == kFirstRepeatTimer) {
    StopRepeatTimer(kFirstRepeatTimer);
    autoRepeat_ = true;
    StartRepeatTimer(kRepeatTimer, kRepeatInterval);
  } else if (id != kRepeatTimer) {
    return;
  }
  if (outside_ || pressedPart_ == kPartNone) return;
  bool thumbUnderPointer = false;
  if (pressedPart_ == kPartPageUp || pressedPart_ == kPartPageDown) {
    const RECT thumb = PartRect(kPartThumb);
    thumbUnderPointer = ::PtInRect(&thumb, lastPointer_) != FALSE;
  }
  if (RepeatReachedEnd(pressedPart_, state_, thumbUnderPointer)) {
    StopRepeatTimer(autoRepeat_ ? kRepeatTimer : kFirstRepeatTimer);
    return;
  }
  SendRequest(static_cast<WORD>(pressedPart_), 0);
}

bool CSkinScrollBar::DescribeAccessible(long child, AccessibleInfo& info) {
  if (child != CHILDID_SELF) return false;
  info.kind = AccessibleKind::ScrollBar;
  // The bar is worked with the mouse; the keys scroll the window it belongs to.
  info.flags.focusable = false;
  if (info.name.empty()) info.name = Vertical() ? L"Vertical scroll bar" : L"Horizontal scroll bar";
  const int range = state_.maximum - state_.minimum - std::max(state_.page - 1, 0);
  const int percent = range > 0 ? (state_.position - state_.minimum) * 100 / range : 0;
  info.value = std::to_wstring(std::clamp(percent, 0, 100));
  return true;
}

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (info == nullptr) return 0;
      if (info->fMask & SIF_RANGE) {
        state_.minimum = info->nMin;
        state_.maximum = info->nMax;
      }
      if (info->fMask & SIF_PAGE) state_.page = static_cast<int>(info->nPage);
      if (info->fMask & SIF_POS) state_.position = info->nPos;
      if (wParam != 0) Redraw(0);
      return 1;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (info == nullptr) return 0;
      if (info->fMask & SIF_RANGE) {
        info->nMin = state_.minimum;
        info->nMax = state_.maximum;
      }
      if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(state_.page);
      if (info->fMask & SIF_POS) info->nPos = state_.position;
      if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state_.dragPosition;
      return 1;
    }
    case WM_SIZE: {
      const RECT client = GetClientRect();
      length_ = Vertical() ? client.bottom : client.right;
      return Default();
    }
    case WM_PAINT: {
      CPaintDC dc(m_hWnd);
      Paint(dc);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDBLCLK:
      return 0;
    case WM_LBUTTONDOWN: {
      const POINT point = PointFromLParam(lParam);
      lastPointer_ = point;
      ::SetCapture(m_hWnd);
      const int part = HitTest(point);
      if (part == kPartThumb) {
        dragging_ = true;
        dragStart_ = point;
        dragStartPosition_ = state_.position;
        state_.dragPosition = state_.position;
      } else if (part != kPartNone) {
        pressedPart_ = part;
        SendRequest(static_cast<WORD>(part), 0);
        StartRepeatTimer(kFirstRepeatTimer, kFirstRepeatDelay);
        outside_ = false;
        if (part == kPartLineUp || part == kPartLineDown) {
          CClientDC dc(m_hWnd);
          DrawArrow(dc, part, 2);
        }
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT point = PointFromLParam(lParam);
      lastPointer_ = point;
      if (!leaveTracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
        leaveTracking_ = ::TrackMouseEvent(&track) != FALSE;
      }
      if (dragging_) {
        const ScrollLayout layout = Layout();
        const int delta = Vertical() ? point.y - dragStart_.y : point.x - dragStart_.x;
        const int position = DragPosition(layout, state_, dragStartPosition_, delta);
        if (position == state_.dragPosition) return 0;
        CClientDC dc(m_hWnd);
        const int oldStart = layout.thumbOffset;
        const int oldEnd = layout.thumbOffset + layout.thumb;
        state_.dragPosition = position;
        const ScrollLayout moved = Layout();
        // Track over the strip the old thumb covered and the new one does not.
        if (moved.thumbOffset > oldStart) DrawTrack(dc, oldStart, std::min(oldEnd, moved.thumbOffset));
        if (moved.thumbOffset + moved.thumb < oldEnd) {
          DrawTrack(dc, std::max(oldStart, moved.thumbOffset + moved.thumb), oldEnd);
        }
        DrawThumb(dc, 2);
        SendRequest(SB_THUMBTRACK, position);
      } else if (pressedPart_ != kPartNone) {
        const RECT pressed = PartRect(pressedPart_);
        const bool outside = ::PtInRect(&pressed, point) == FALSE;
        if (outside != outside_ && (pressedPart_ == kPartLineUp || pressedPart_ == kPartLineDown)) {
          CClientDC dc(m_hWnd);
          DrawArrow(dc, pressedPart_, outside ? 0 : 2);
        }
        outside_ = outside;
      } else {
        HoverStep(point);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      leaveTracking_ = false;
      HoverStep(POINT{-1, -1});
      return 0;
    case WM_LBUTTONUP: {
      const POINT point = PointFromLParam(lParam);
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      if (dragging_) {
        dragging_ = false;
        const int dropped = state_.dragPosition;
        SendRequest(SB_THUMBPOSITION, dropped);
        CClientDC dc(m_hWnd);
        if (dropped != state_.position) {
          const ScrollLayout layout = Layout();
          DrawTrack(dc, layout.thumbOffset, layout.thumbOffset + layout.thumb);
        }
        state_.dragPosition = -1;
        DrawThumb(dc, HitTest(point) == kPartThumb ? 1 : 0);
      } else if (pressedPart_ != kPartNone) {
        if (autoRepeat_) {
          StopRepeatTimer(kRepeatTimer);
          autoRepeat_ = false;
        } else {
          StopRepeatTimer(kFirstRepeatTimer);
        }
        const int part = pressedPart_;
        pressedPart_ = kPartNone;
        if (part == kPartLineUp || part == kPartLineDown) {
          CClientDC dc(m_hWnd);
          DrawArrow(dc, part, 0);
        }
      }
      return 0;
    }
    case WM_TIMER:
      OnRepeatTimer(static_cast<UINT>(wParam));
      return 0;
    default:
      return CScrollBar::WindowProc(message, wParam, lParam);
  }
}
