/*
 * Processes a rendered clip in place: Reverb and Echo add delayed copies on top of the dry signal,
 * channel by channel, and Finish centres, fades and normalises the result. The reverb runs its
 * combs in parallel and its all-passes in series. Gain scales all samples alike, so normalising
 * keeps the balance between channels.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::synth {
namespace {

// The length is the delay in samples and must not be zero, because pos_ wraps by modulo. Damping
// low-passes only what is fed back, so highs die away sooner than lows.
class Comb {
 public:
  Comb(size_t length, float feedback, float damp) : line_(length, 0.f), feedback_(feedback), damp_(damp) {}
  float Process(float x) {
    const float y = line_[pos_];
    store_ = y * (1 - damp_) + store_ * damp_;
    line_[pos_] = x + store_ * feedback_;
    pos_ = (pos_ + 1) % line_.size();
    return y;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
  float feedback_, damp_, store_ = 0;
};

class AllPass {
 public:
  explicit AllPass(size_t length) : line_(length, 0.f) {}
  float Process(float x) {
    const float y = line_[pos_];
    line_[pos_] = x + y * 0.5f;
    pos_ = (pos_ + 1) % line_.size();
    return y - x;
  }

 private:
  std::vector<float> line_;
  size_t pos_ = 0;
};

}  // namespace

void Effects::Reverb(Buffer& b, float mix, float room, float damp) {
  static constexpr size_t kCombs[] = {1116, 1188, 1277, 1356};
  static constexpr size_t kAllPasses[] = {556, 441};
  // The default room of 0.7 gives 0.7 + 0.28 × 0.7 = 0.896; the clamp holds it to 0.98, so the
  // tail decays.
  const float feedback = 0.7f + 0.28f * std::clamp(room, 0.f, 1.f);
  for (int ch = 0; ch < b.channels(); ++ch) {
    const size_t spread = static_cast<size_t>(ch) * 23;  // decorrelates left and right
    std::vector<Comb> combs;
    for (size_t c : kCombs) combs.emplace_back(c + spread, feedback, damp);
    std::vector<AllPass> passes;
    for (size_t a : kAllPasses) passes.emplace_back(a + spread);
    for (size_t i = 0; i < b.frames(); ++i) {
      const float x = b.at(i, ch);
      float wet = 0;
      for (Comb& c : combs) wet += c.Process(x * 0.25f);
      for (AllPass& a : passes) wet = a.Process(wet);
      b.at(i, ch) = x + wet * mix;
    }
  }
}

void Effects::Echo(Buffer& b, double delaySeconds, float feedback, float mix) {
  const size_t delay = static_cast<size_t>(delaySeconds * Buffer::kRate);
  // With no delay, wet[i] would feed on itself.
  if (delay == 0) return;
  for (int ch = 0; ch < b.channels(); ++ch) {
    std::vector<float> wet(b.frames(), 0.f);
    for (size_t i = delay; i < b.frames(); ++i) wet[i] = (b.at(i - delay, ch) + wet[i - delay]) * feedback;
    // Dividing by feedback makes the first repeat come out at mix: feedback 0.3 and mix 0.5 give
    // 0.5, then 0.15.
    for (size_t i = 0; i < b.frames(); ++i) b.at(i, ch) += wet[i] * mix / std::max(feedback, 1e-3f);
  }
}

void Effects::Gain(Buffer& b, float gain) {
  for (float& s : b.data()) s *= gain;
}

// DC goes first, because shifting the clip after the fades would lift its edges off zero; scaling
// comes last, since both earlier steps change the peak.
void Effects::Finish(Buffer& b, float peak, bool loop, double fadeIn, double fadeOut) {
  const size_t frames = b.frames();
  for (int ch = 0; ch < b.channels(); ++ch) {
    double mean = 0;
    for (size_t i = 0; i < frames; ++i) mean += b.at(i, ch);
    mean /= static_cast<double>(std::max<size_t>(frames, 1));
    for (size_t i = 0; i < frames; ++i) b.at(i, ch) -= static_cast<float>(mean);
  }
  if (!loop) {
    const size_t in = std::min(frames, static_cast<size_t>(fadeIn * Buffer::kRate));
    const size_t out = std::min(frames, static_cast<size_t>(fadeOut * Buffer::kRate));
    for (size_t i = 0; i < frames; ++i) {
      double w = 1;
      if (i < in) w *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / in);
      if (i + out >= frames) w *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(frames - 1 - i) / out);
      for (int ch = 0; ch < b.channels(); ++ch) b.at(i, ch) *= static_cast<float>(w);
    }
  }
  float top = 0;
  for (float s : b.data()) top = std::max(top, std::abs(s));
  if (top > 0) Gain(b, peak / top);
}

}  // namespace tt::synth
