/*
 * Synthesises one note sample by sample and adds it to a buffer. For each sample Render reads the
 * envelope and pitch curve, applies vibrato, evaluates the chosen waveform at the current phase,
 * applies tremolo and gain, and then advances the phases. Saw and Voice are summed from harmonics
 * below a fixed ceiling, which avoids aliasing. Glide and Path supply curves that move by ratio,
 * as the ear hears pitch.
 */
#include "Tone.h"

#include <algorithm>
#include <cmath>

namespace tt::synth {
namespace {
constexpr double kTwoPi = 2 * M_PI;
constexpr double kTopHz = 14000;  // additive waves stop here, well below Nyquist

// Sum of a_k · sin(k·θ) for k = 1..harmonics by the recurrence sin((k+1)θ) = 2cosθ·sin(kθ) −
// sin((k−1)θ): one multiply-add per harmonic instead of a sine.
template <class Weight>
double Harmonics(double theta, int harmonics, Weight&& weight) {
  const double c2 = 2 * std::cos(theta);
  double prev = 0, cur = std::sin(theta), sum = 0;
  for (int k = 1; k <= harmonics; ++k) {
    const double a = weight(k);
    if (a < 0) break;  // weights say "no more"
    sum += a * cur;
    const double next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return sum;
}

// Gives 1 at the centre and 0.5 one width away on either side.
double Resonance(double hz, double centre, double width) {
  const double x = (hz - centre) / width;
  return 1.0 / (1.0 + x * x);
}
}  // namespace

// Halfway through a glide from 500 to 2000 Hz the pitch is 1000 Hz. Both ends must be positive.
Tone::Curve Tone::Glide(double a, double b, double seconds) {
  return [=](double t) {
    if (t >= seconds) return b;
    return a * std::pow(b / a, std::max(0.0, t) / seconds);
  };
}

// Needs at least one point, in time order, with positive values; the first and last are held
// outside the range. Two points at the same time make a jump, with no division by zero.
Tone::Curve Tone::Path(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double t) {
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      const auto [t0, f0] = points[i - 1];
      const auto [t1, f1] = points[i];
      if (t < t1) return f0 * std::pow(f1 / f0, (t - t0) / (t1 - t0));
    }
    return points.back().second;
  };
}

void Tone::Render(Buffer& out) const {
  const double dt = 1.0 / Buffer::kRate;
  const size_t first = static_cast<size_t>(std::max(0.0, start) * Buffer::kRate);
  const size_t count = static_cast<size_t>(env.End(length) * Buffer::kRate) + 1;
  const double detune = std::pow(2.0, detuneCents / 1200);
  // Phases are accumulated, not computed as f × t, so a changing pitch never makes the wave jump.
  // They are kept in cycles from 0 to 1.
  double phase = 0, phase2 = 0, modPhase = 0;
  for (size_t n = 0; n < count && first + n < out.frames(); ++n) {
    const double t = static_cast<double>(n) * dt;
    const double level = env.At(t, length);
    double f = freq(t);
    if (vibratoHz > 0) f *= std::pow(2.0, vibratoSemitones * std::sin(kTwoPi * vibratoHz * t) / 12);
    double v = 0;
    switch (wave) {
      case Wave::Sine: v = std::sin(kTwoPi * phase); break;
      case Wave::Triangle: v = 1 - 4 * std::abs(phase - std::floor(phase + 0.5)); v = -v; break;
      // Dividing by tanh(drive) keeps the peak at 1 whatever the drive, which must not be zero.
      case Wave::SoftSquare: v = std::tanh(drive * std::sin(kTwoPi * phase)) / std::tanh(drive); break;
      case Wave::Fm: {
        const double index = fmIndex * std::exp(-t * fmDecay);
        v = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
        break;
      }
      case Wave::Saw: {
        const double bright = brightness + envBrightness * level;
        const int harmonics = std::max(1, static_cast<int>(kTopHz / f));
        const double fall = std::exp(-1 / bright);
        // Starting at 1 / fall makes the first harmonic weigh 1; with brightness 2 the weights run
        // 1, 0.303, 0.123. The lambda carries state, so the detuned saw needs a fresh one.
        auto weight = [fall, w = 1.0 / fall](int k) mutable {
          w *= fall;
          const double a = w / k;
          return a < 1e-4 ? -1.0 : a;
        };
        v = Harmonics(kTwoPi * phase, harmonics, weight);
        if (detuneCents != 0) {
          auto weight2 = [fall, w = 1.0 / fall](int k) mutable {
            w *= fall;
            const double a = w / k;
            return a < 1e-4 ? -1.0 : a;
          };
          v += Harmonics(kTwoPi * phase2, harmonics, weight2);
        }
        v *= detuneCents != 0 ? 0.45 : 0.8;
        break;
      }
      case Wave::Voice: {
        const double f1 = formant1(t), f2 = formant2(t);
        const int harmonics = std::max(1, static_cast<int>(kTopHz / f));
        v = 0.6 * Harmonics(kTwoPi * phase, harmonics, [&](int k) {
              const double hz = k * f;
              // The 0.02 keeps harmonics far from both formants faintly present, so the voice does
              // not go hollow.
              return (Resonance(hz, f1, 120) + 0.6 * Resonance(hz, f2, 180) + 0.02) / std::sqrt(k);
            });
        break;
      }
    }
    if (tremoloHz > 0) v *= 1 - tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * tremoloHz * t));
    out.Add(first + n, static_cast<float>(v * level * gain), pan);
    phase += f * dt;
    phase -= std::floor(phase);
    phase2 += f * detune * dt;
    phase2 -= std::floor(phase2);
    modPhase += f * fmRatio * dt;
    modPhase -= std::floor(modPhase);
  }
}

}  // namespace tt::synth
