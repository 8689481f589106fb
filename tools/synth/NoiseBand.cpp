/*
 * Mixes a burst of filtered noise into a buffer, drawing one random number per sample written and
 * shaping it by the envelope. The filter follows the sweep in steps of 32 samples, about 0.7 ms.
 */
#include "NoiseBand.h"

#include <algorithm>

namespace tt::synth {

void NoiseBand::Render(Buffer& out, Noise& noise) const {
  constexpr size_t kRetune = 32;  // samples between filter updates during a sweep
  Biquad f(filter, centre(0), q);
  const size_t first = static_cast<size_t>(std::max(0.0, start) * Buffer::kRate);
  const size_t count = static_cast<size_t>(env.End(length) * Buffer::kRate) + 1;
  for (size_t n = 0; n < count && first + n < out.frames(); ++n) {
    const double t = static_cast<double>(n) / Buffer::kRate;
    if (n % kRetune == 0) f.Set(centre(t), q);
    out.Add(first + n, f.Process(noise.White()) * static_cast<float>(env.At(t, length)) * gain, pan);
  }
}

}  // namespace tt::synth
