#pragma once
// Biquad: a second-order filter (RBJ cookbook low-pass, high-pass, band-pass). Coefficients
// may be changed while running (sweeps) without resetting the state.
#include <algorithm>
#include <cmath>

#include "Buffer.h"

namespace tt::synth {

class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  Biquad(Kind kind, double hz, double q) : kind_(kind) { Set(hz, q); }

  void Set(double hz, double q) {
    const double w = 2 * M_PI * std::clamp(hz, 10.0, Buffer::kRate * 0.45) / Buffer::kRate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
      case Kind::LowPass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
      case Kind::HighPass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
      case Kind::BandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }

  float Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
  }

  // Filters one channel of a buffer in place.
  void Run(Buffer& b, int channel = 0) {
    for (size_t i = 0; i < b.frames(); ++i) b.at(i, channel) = Process(b.at(i, channel));
  }

 private:
  Kind kind_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace tt::synth
