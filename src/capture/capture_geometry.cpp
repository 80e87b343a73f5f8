#include "capture/capture_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

Rect SpannedRect(PixelPoint anchor, PixelPoint point) {
  return {std::min(anchor.x, point.x), std::min(anchor.y, point.y), std::max(anchor.x, point.x),
          std::max(anchor.y, point.y)};
}

Rect ClipToScreen(const Rect& rect, ScreenSize screen) {
  Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, screen.width),
                    std::min(rect.bottom, screen.height)};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return {};
  return clipped;
}

PixelPoint ClampToScreen(PixelPoint point, ScreenSize screen) {
  return {std::clamp(point.x, 0, std::max(screen.width - 1, 0)), std::clamp(point.y, 0, std::max(screen.height - 1, 0))};
}

OverlayMetrics OverlayMetrics::At(const Scale& scale) {
  OverlayMetrics m;
  m.bar = scale(m.bar);
  m.saveButton = scale(m.saveButton);
  m.cancelButton = scale(m.cancelButton);
  m.barGap = scale(m.barGap);
  m.barAbove = scale(m.barAbove);
  m.tallMargin = scale(m.tallMargin);
  m.desktopBarWidth = scale(m.desktopBarWidth);
  m.magnifier = scale(m.magnifier);
  m.zoom = scale(m.zoom);
  m.zoomFactor = scale(m.zoomFactor);
  m.magnifierJump = scale(m.magnifierJump);
  m.regionOutline = scale(m.regionOutline);
  m.windowOutline = scale(m.windowOutline);
  m.labelFont = scale(m.labelFont);
  m.cursor = scale(m.cursor);
  m.pictureSet = SkinSetPercent(scale);
  return m;
}

int PictureSetResource(int resource, int percent) {
  return percent == 100 ? resource : percent * 100 + resource % 100;
}

PixelPoint BarPosition(const Rect& selection, ScreenSize screen, const OverlayMetrics& metrics) {
  const int l = selection.left;
  const int t = selection.top;
  const int r = selection.right;
  const int b = selection.bottom;
  const Size bar = metrics.bar;
  PixelPoint at;
  if (b - t + metrics.tallMargin > screen.height) {
    at = {l + (r - l - bar.width) / 2, t + metrics.barGap};
  } else if (b + metrics.barAbove > screen.height) {
    at = {l, t - metrics.barAbove};
  } else {
    at = {l, b + metrics.barGap};
  }
  // A selection at an edge must not push Cancel out of the mouse's reach.
  at.x = std::clamp(at.x, 0, std::max(screen.width - bar.width, 0));
  at.y = std::clamp(at.y, 0, std::max(screen.height - bar.height, 0));
  return at;
}

// Somewhat less than the bar's width, as the bar has always been placed.
PixelPoint DesktopBarPosition(ScreenSize screen, const OverlayMetrics& metrics) {
  return {(screen.width - metrics.desktopBarWidth) / 2, metrics.barGap};
}

std::u16string SizeLabelText(int width, int height) {
  char text[32];
  std::snprintf(text, sizeof text, "%dx%d", width + 1, height + 1);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

PixelPoint SizeLabelPosition(const Rect& rect, int textWidth, int textHeight) {
  const int l = rect.left;
  const int t = rect.top;
  const int r = rect.right;
  const int b = rect.bottom;
  if (r - l < 3 * textWidth && b - t < 3 * textHeight) return {std::abs(l - textWidth), std::abs(t - textHeight)};
  return {std::abs(l + r - textWidth) / 2, std::abs(t + b - textHeight) / 2};
}

Rect ClampOutline(const Rect& rect, int fullScreenWidth) {
  return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, fullScreenWidth), rect.bottom};
}

std::array<Rect, 4> OutlineBands(const Rect& rect, int width) {
  const int across = std::clamp(width, 0, std::max(rect.Height(), 0));
  const int down = std::clamp(width, 0, std::max(rect.Width(), 0));
  return {{{rect.left, rect.top, rect.right, rect.top + across},
           {rect.left, rect.bottom - across, rect.right, rect.bottom},
           {rect.left, rect.top, rect.left + down, rect.bottom},
           {rect.right - down, rect.top, rect.right, rect.bottom}}};
}

MagnifierMove PlaceMagnifier(const Rect& window, int cursorX, ScreenSize screen, int jump) {
  const bool atTopLeft = window.left == 0 && window.top == 0;
  if (window.left != 0 && window.top != 0 && cursorX > window.left - jump) return {true, {0, 0}};
  if (atTopLeft && cursorX < window.right + jump) return {true, {screen.width - window.right, screen.height - window.bottom}};
  return {};
}

namespace {
// The scaled edge of the destination, in single precision and truncated, as drawn.
int Scaled(int size, int part, int whole) {
  return static_cast<int>(static_cast<float>(size) * (static_cast<float>(part) / static_cast<float>(whole)));
}
}  // namespace

MagnifiedParts MagnifierParts(int drawWidth, int drawHeight, PixelPoint cursor, ScreenSize screen, int factor) {
  const int fx = (drawWidth / factor) / 2 + 1;
  const int fy = (drawHeight / factor) / 2 + 1;
  const int x = cursor.x;
  const int y = cursor.y;
  MagnifiedParts parts{{x - fx, y - fy, x + fx, y + fy}, {0, 0, drawWidth, drawHeight}};
  if (x < fx) {
    parts.source.left = 0;
    parts.destination.left = Scaled(drawWidth, fx - x, 2 * fx);
  }
  if (y < fy) {
    parts.source.top = 0;
    parts.destination.top = Scaled(drawHeight, fy - y, 2 * fy);
  }
  if (y + fy > screen.height) {
    parts.source.bottom = screen.height;
    parts.destination.bottom = Scaled(drawHeight, screen.height + fy - y, 2 * fy);
  }
  if (x + fx > screen.width) {
    parts.source.right = screen.width;
    parts.destination.right = Scaled(drawWidth, screen.width + fx - x, 2 * fx);
  }
  return parts;
}
