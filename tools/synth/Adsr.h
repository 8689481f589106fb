#pragma once
// Adsr: an attack–decay–sustain–release envelope. Times in seconds; the attack is a smooth
// (raised-cosine) rise so no note starts with a click, the decay falls exponentially
// towards the sustain level (decay is its time constant), and the release falls to exactly
// zero, so a note's last sample is silent. A percussive note is sustain 0 with a long
// enough note length.
#include <algorithm>
#include <cmath>

namespace tt::synth {

struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05;

  static Adsr Perc(double attack, double decay) { return {attack, decay, 0.0, 0.02}; }

  // Level at time t after note-on for a note whose release begins at noteLength.
  double At(double t, double noteLength) const {
    if (t < 0) return 0;
    const double a = std::max(attack, 0.001);
    auto held = [&](double u) {
      if (u < a) return 0.5 - 0.5 * std::cos(M_PI * u / a);
      return sustain + (1.0 - sustain) * std::exp(-(u - a) / std::max(decay, 1e-4));
    };
    if (t < noteLength) return held(t);
    const double x = (t - noteLength) / std::max(release, 0.001);
    if (x >= 1) return 0;
    return held(noteLength) * (1 - x) * (1 - x);
  }
  // Seconds until the level is zero for this note length.
  double End(double noteLength) const { return noteLength + std::max(release, 0.001); }
};

}  // namespace tt::synth
