#pragma once

// The progress dialog's arithmetic, kept apart from its window.

// The position a reported value gives: the value itself when it lies in [minimum,
// maximum], otherwise the minimum (an out-of-range value empties the bar).
int ProgressPositionFor(long long value, int minimum, int maximum);

// Where the fill picture stops: fillLeft at the minimum, fillRight at the maximum. An
// empty or reversed range shows an empty bar.
int ProgressFillEdge(int position, int minimum, int maximum, int fillLeft, int fillRight);

struct TextLayout {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const TextLayout&) const = default;
};
// The stored rectangle as a layout (x, y, width, height).
TextLayout TextLayoutFromRect(int left, int top, int right, int bottom);
// The layout the text is drawn in: a degenerate one falls back to 45, 40, 200, 25.
TextLayout EffectiveProgressTextLayout(const TextLayout& stored);
