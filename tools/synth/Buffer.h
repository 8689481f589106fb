#pragma once
// Buffer: a clip being built, as floating-point samples (nominal range −1..1, interleaved
// when stereo) at one sample rate. Recipes render tones into it, effects run over it, and
// Finish turns it into 16-bit PCM.
#include <cstddef>
#include <vector>

namespace tt::synth {

class Buffer {
 public:
  static constexpr int kRate = 44100;

  explicit Buffer(double seconds, int channels = 1)
      : channels_(channels), data_(static_cast<size_t>(seconds * kRate + 0.5) * static_cast<size_t>(channels), 0.f) {}

  int channels() const { return channels_; }
  size_t frames() const { return data_.size() / static_cast<size_t>(channels_); }
  double seconds() const { return static_cast<double>(frames()) / kRate; }
  float& at(size_t frame, int channel = 0) { return data_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)]; }
  float at(size_t frame, int channel = 0) const { return data_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)]; }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }

  // Adds a mono sample at a frame, panned (−1 left .. 1 right, equal power) when stereo.
  void Add(size_t frame, float value, float pan = 0.f) {
    if (frame >= frames()) return;
    if (channels_ == 1) {
      data_[frame] += value;
      return;
    }
    const float left = pan <= 0 ? 1.f : 1.f - pan, right = pan >= 0 ? 1.f : 1.f + pan;
    data_[frame * 2] += value * left;
    data_[frame * 2 + 1] += value * right;
  }

 private:
  int channels_;
  std::vector<float> data_;
};

}  // namespace tt::synth
