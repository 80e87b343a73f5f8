// The capture sound: a camera shutter, synthesised so that it is ours and reproducible.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "layout/resource_ids.h"
#include "output.h"

namespace {

// Deterministic noise, the same on every machine.
class Noise {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2 - 1;
  }

 private:
  uint64_t state_ = 0x5EED5EED5EEDull;
};

// One mechanical click: a noise burst through a resonance, with a sharp attack.
double Click(double t, double start, double decay, double pitch, double noise) {
  double local = t - start;
  if (local < 0) return 0;
  double envelope = std::exp(-local / decay) * std::min(1.0, local * 4000);
  return envelope * (0.55 * noise + 0.45 * std::sin(2 * M_PI * pitch * local));
}

}  // namespace

void WriteCaptureSound(Output& out) {
  const SoundFormat& format = kCaptureSoundFormat;
  const uint32_t frames = format.dataBytes / (format.channels * format.bitsPerSample / 8);
  std::vector<double> left(frames), right(frames);
  Noise noise;
  double lowPassed = 0;
  for (uint32_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / format.samplesPerSecond;
    double white = noise.Next();
    lowPassed += 0.35 * (white - lowPassed);
    // Shutter opens, curtain travels, shutter closes, then a soft mechanism tail.
    double open = Click(t, 0.000, 0.012, 1900, white);
    double travel = 0.18 * std::exp(-std::pow((t - 0.06) / 0.03, 2)) * lowPassed;
    double close = 0.85 * Click(t, 0.115, 0.018, 1400, lowPassed * 1.6);
    double tail = 0.12 * std::exp(-(t - 0.13) / 0.08) * lowPassed * (t > 0.13 ? 1 : 0);
    double sample = open + travel + close + tail;
    // Fade the last 20 ms so the sound ends in silence.
    double end = static_cast<double>(frames - i) / format.samplesPerSecond;
    sample *= std::min(1.0, end / 0.02);
    left[i] = sample;
    right[i] = sample * 0.92 + 0.08 * lowPassed * std::exp(-t / 0.05);
  }
  double peak = 1e-9;
  for (uint32_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  std::vector<int16_t> samples;
  samples.reserve(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    samples.push_back(static_cast<int16_t>(std::lround(left[i] / peak * 0.8 * 32767)));
    samples.push_back(static_cast<int16_t>(std::lround(right[i] / peak * 0.8 * 32767)));
  }
  out.ResourceWav("shutter.wav", samples, format.channels, format.samplesPerSecond);
}
