#pragma once
// NoiseBand: filtered white noise under an envelope — whooshes, clicks, coin shimmer,
// impacts. The filter's centre may sweep (a Curve of seconds since note-on).
#include "Adsr.h"
#include "Biquad.h"
#include "Buffer.h"
#include "Noise.h"
#include "Tone.h"

namespace tt::synth {

struct NoiseBand {
  double start = 0, length = 0.1;
  Adsr env;
  Biquad::Kind filter = Biquad::Kind::BandPass;
  Tone::Curve centre = Tone::Fixed(2000);
  double q = 1;
  float gain = 0.5f, pan = 0.f;

  void Render(Buffer& out, Noise& noise) const;
};

}  // namespace tt::synth
