#pragma once

// The arithmetic of the picture slider: where its thumb sits for a value and which value a
// thumb position stands for. Coordinates are the owner's client pixels.
struct SliderTrack {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int thumbWidth = 0;
  int minimum = 0;
  int maximum = 10;
};

// A value outside the range becomes the minimum (not the nearer end).
int SliderPositionFor(const SliderTrack& track, int value);

// The thumb's left edge for a position of the range, rounded to the nearest pixel.
int ThumbLeftFor(const SliderTrack& track, int position);

// The thumb's left edge while dragging, kept so that the whole thumb stays on the track.
int ThumbLeftWithinTrack(const SliderTrack& track, int wantedLeft);

// The value a thumb edge stands for, rounded to the nearest value and kept within the
// range; the track's two ends give the minimum and the maximum.
int SliderValueAt(const SliderTrack& track, int thumbLeft);

// The value a finished drag reports. The track has fewer pixels than values, so a thumb
// that has not moved reports the stored position rather than its pixel's value.
int SliderValueOnRelease(const SliderTrack& track, int pressLeft, int releaseLeft, int storedPosition);
