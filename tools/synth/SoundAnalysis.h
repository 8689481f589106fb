#pragma once
// SoundAnalysis: listens to a clip by numbers. Measure gives its length, peak and RMS level,
// edge samples, clipped samples, how well a loop wraps, and a coarse fingerprint (energy
// in log-spaced frequency bands, loudness over time); Distance compares two fingerprints;
// Problems lists what makes a clip unfit (silent, clipping, clicking edges, too long, a
// seam in a loop). The synthesiser checks every clip with it, and so do the tests.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace tt::synth {

struct SoundStats {
  static constexpr int kBands = 20, kSegments = 16;
  double seconds = 0;
  double peakDb = -120, rmsDb = -120;      // dBFS
  double firstSample = 0, lastSample = 0;  // |value|, full scale = 1
  size_t clipped = 0;                      // samples at the 16-bit limits
  double loopJump = 0, typicalStep = 0;    // |last → first| step and the 99th-percentile step
  std::array<double, kBands> spectrum{};   // dB of each band's share of the energy
  std::array<double, kSegments> envelope{};  // dB of each time slice's RMS below the loudest
};

class SoundAnalysis {
 public:
  // Peak target of the finished clips: −1 dBFS, with this much tolerance either way.
  static constexpr double kPeakDb = -1.0, kPeakToleranceDb = 0.5;
  static constexpr double kMinRmsDb = -35;
  // Below this, two clips are near-identical (same band shape, same envelope, same length).
  static constexpr double kMinDistance = 0.35;

  static SoundStats Measure(const eng::WavData& wav);
  static double Distance(const SoundStats& a, const SoundStats& b);
  static std::vector<std::string> Problems(const SoundStats& s, bool loop);
};

}  // namespace tt::synth
