#pragma once
// Tone: one note rendered into a Buffer — a wave shape on a (possibly gliding) pitch under
// an ADSR envelope, with optional vibrato and tremolo. Phase is integrated sample by sample,
// so glides never click.
//
//   Tone t;
//   t.start = 0.1; t.length = 0.3; t.freq = Tone::Glide(900, 450, 0.05);
//   t.wave = Tone::Wave::Fm; t.fmRatio = 3.5; t.fmIndex = 2;
//   t.Render(buffer);
//
// Waves: Sine, Triangle, SoftSquare (a sine driven into tanh: square-like without the
// harsh edges), Saw (band-limited additive, harmonics fall off with `brightness`, which the
// envelope can open like a brass player's lips), Fm (two-operator, index decays with
// fmDecay), Voice (a cat-like voice: band-limited harmonics shaped by two moving formants).
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "Adsr.h"
#include "Buffer.h"

namespace tt::synth {

struct Tone {
  enum class Wave { Sine, Triangle, SoftSquare, Saw, Fm, Voice };
  using Curve = std::function<double(double)>;  // value at seconds since note-on

  double start = 0;     // seconds into the buffer
  double length = 0.2;  // seconds of note-on (the release follows)
  Curve freq = [](double) { return 440.0; };
  Adsr env;
  Wave wave = Wave::Sine;
  float gain = 0.5f, pan = 0.f;
  double vibratoHz = 0, vibratoSemitones = 0;
  double tremoloHz = 0, tremoloDepth = 0;  // depth 0..1
  double drive = 3;                        // SoftSquare hardness
  double brightness = 6;                   // Saw: harmonics up to about this many are strong
  double envBrightness = 0;                // Saw: extra brightness × envelope level
  double detuneCents = 0;                  // Saw: a second copy this far sharp
  double fmRatio = 2, fmIndex = 1, fmDecay = 0;  // Fm: index × exp(−t·fmDecay)
  Curve formant1 = [](double) { return 700.0; };  // Voice: formant centres, Hz
  Curve formant2 = [](double) { return 1200.0; };

  void Render(Buffer& out) const;

  static double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }
  // Exponential glide from a to b over `seconds`, then holds b.
  static Curve Glide(double a, double b, double seconds);
  // Piecewise-exponential path through (time, Hz) points.
  static Curve Path(std::vector<std::pair<double, double>> points);
  static Curve Fixed(double hz) {
    return [hz](double) { return hz; };
  }
};

}  // namespace tt::synth
