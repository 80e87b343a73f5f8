#pragma once

// Geometry of a skinned scroll bar along its axis. Part codes double as the scroll
// request codes sent to the parent.
enum ScrollPart : int {
  kPartNone = -1,
  kPartLineUp = 0,
  kPartLineDown = 1,
  kPartPageUp = 2,
  kPartPageDown = 3,
  kPartThumb = 5,
};

struct ScrollState {
  int minimum = 0;
  int maximum = 100;
  int page = 0;
  int position = 0;
  int dragPosition = -1;  // -1 when no drag is under way
};

struct ScrollLayout {
  int arrow = 0;       // length of each arrow
  int track = 0;       // track length between the arrows
  int thumb = 0;       // thumb length, 0 when no thumb is shown
  int thumbOffset = 0; // start of the thumb along the axis
  int length = 0;
  // [start, end) of a part along the axis.
  int PartStart(int part) const;
  int PartEnd(int part) const;
};

// The thumb's end caps along the axis, at 100 %.
inline constexpr int kScrollThumbCap = 3;

// length: the bar's extent along its axis; cell: the skin's cell size (the bar thickness).
ScrollLayout LayoutScrollBar(int length, int cell, const ScrollState& state);

// The part under a coordinate along the axis; a negative coordinate hits nothing.
int HitTestScrollBar(const ScrollLayout& layout, int along);

// The highest position a drag may reach: max - min - page + 1.
int ScrollRangeSpan(const ScrollState& state);

// The new drag position for a pointer that moved `delta` pixels along the axis since the
// drag started at `startPosition`.
int DragPosition(const ScrollLayout& layout, const ScrollState& state, int startPosition, int delta);

// Auto-repeat of a held arrow or track part: the first repeat waits 500 ms (timer 200),
// the following ones come every 100 ms (timer 100).
inline constexpr unsigned kFirstRepeatTimer = 200;
inline constexpr unsigned kFirstRepeatDelay = 500;
inline constexpr unsigned kRepeatTimer = 100;
inline constexpr unsigned kRepeatInterval = 100;

// Whether the repeat of a held part stops (up: position at the minimum; down: at the
// maximum; track: the thumb has reached the pointer).
bool RepeatReachedEnd(int part, const ScrollState& state, bool thumbContainsPointer);
