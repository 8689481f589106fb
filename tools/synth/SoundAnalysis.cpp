/*
 * Turns 16-bit PCM into comparable numbers and judges them. Measure takes levels and clipping from
 * the raw samples, then mixes down to mono for edges, loop step, spectrum and envelope. Spectrum
 * and envelope are relative to the clip's own energy and loudest slice, so Distance ignores
 * overall volume. Problems works on the finished statistics alone and never sees the samples.
 */
#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace tt::synth {
namespace {

// Must be a power of two for Fft; at 44100 Hz each bin is about 21.5 Hz wide.
constexpr size_t kFft = 2048;

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Reorders the input so the butterflies can work in place: j counts with its bits reversed, so
  // for n = 8 index 1 pairs with 4 and 3 with 6. Testing i < j swaps each pair once.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// The floor of 1e-6 turns silence into −120 dB instead of minus infinity.
double Db(double linear) { return 20 * std::log10(std::max(linear, 1e-6)); }

std::vector<double> Mono(const eng::WavData& wav) {
  std::vector<double> m(wav.frames());
  const size_t ch = static_cast<size_t>(wav.channels);
  for (size_t i = 0; i < m.size(); ++i) {
    double sum = 0;
    for (size_t c = 0; c < ch; ++c) sum += wav.samples[i * ch + c];
    m[i] = sum / static_cast<double>(ch) / 32768.0;
  }
  return m;
}

}  // namespace

SoundStats SoundAnalysis::Measure(const eng::WavData& wav) {
  SoundStats s;
  s.seconds = wav.seconds();
  // An empty clip keeps the −120 dB defaults, and front and back below are never called on an
  // empty vector.
  if (wav.samples.empty()) return s;
  double peak = 0, sq = 0;
  for (int16_t v : wav.samples) {
    const double x = v / 32768.0;
    peak = std::max(peak, std::abs(x));
    sq += x * x;
    if (v == 32767 || v == -32768) ++s.clipped;
  }
  s.peakDb = Db(peak);
  s.rmsDb = Db(std::sqrt(sq / static_cast<double>(wav.samples.size())));

  const std::vector<double> m = Mono(wav);
  s.firstSample = std::abs(m.front());
  s.lastSample = std::abs(m.back());
  std::vector<double> steps;
  steps.reserve(m.size());
  for (size_t i = 1; i < m.size(); ++i) steps.push_back(std::abs(m[i] - m[i - 1]));
  s.loopJump = std::abs(m.front() - m.back());
  if (!steps.empty()) {
    // Partial sorting is enough to find the 99th percentile: with 200 steps it picks index 198. A
    // few sharp attacks therefore do not inflate the typical step.
    auto at = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), at, steps.end());
    s.typicalStep = *at;
  }

  // Band energies over Hann-windowed frames (a short clip is zero-padded to one frame).
  std::array<double, SoundStats::kBands> bands{};
  std::vector<std::complex<double>> frame(kFft);
  std::vector<double> window(kFft);
  for (size_t i = 0; i < kFft; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kFft);
  const double lo = 60, hi = 16000;
  std::vector<int> bandOf(kFft / 2, -1);  // FFT bin → band, −1 outside lo..hi
  for (size_t k = 1; k < kFft / 2; ++k) {
    // Bands are equal in ratio, not in hertz: at 44100 Hz bin 46 is about 990 Hz, which lands at
    // 10.04 of 20, band 10.
    const double hz = static_cast<double>(k) * wav.sampleRate / kFft;
    if (hz >= lo && hz < hi)
      bandOf[k] = std::clamp(static_cast<int>(std::log(hz / lo) / std::log(hi / lo) * SoundStats::kBands), 0,
                             SoundStats::kBands - 1);
  }
  // Frames overlap by half. The start == 0 test gives a clip shorter than one frame a single pass.
  for (size_t start = 0; start == 0 || start + kFft <= m.size(); start += kFft / 2) {
    for (size_t i = 0; i < kFft; ++i) frame[i] = start + i < m.size() ? m[start + i] * window[i] : 0.0;
    Fft(frame);
    for (size_t k = 1; k < kFft / 2; ++k)
      if (bandOf[k] >= 0) bands[static_cast<size_t>(bandOf[k])] += std::norm(frame[k]);
  }
  double total = 0;
  for (double e : bands) total += e;
  for (int b = 0; b < SoundStats::kBands; ++b)
    s.spectrum[b] = std::max(-60.0, 10 * std::log10(std::max(bands[b] / std::max(total, 1e-30), 1e-12)));

  double loudest = 1e-12;
  std::array<double, SoundStats::kSegments> rms{};
  for (int seg = 0; seg < SoundStats::kSegments; ++seg) {
    const size_t a = m.size() * static_cast<size_t>(seg) / SoundStats::kSegments;
    // At least one sample per slice, so a clip of fewer than 16 samples does not divide by zero.
    const size_t b = std::max(a + 1, m.size() * static_cast<size_t>(seg + 1) / SoundStats::kSegments);
    double e = 0;
    for (size_t i = a; i < b && i < m.size(); ++i) e += m[i] * m[i];
    rms[seg] = std::sqrt(e / static_cast<double>(b - a));
    loudest = std::max(loudest, rms[seg]);
  }
  for (int seg = 0; seg < SoundStats::kSegments; ++seg) s.envelope[seg] = std::max(-60.0, Db(rms[seg] / loudest));
  return s;
}

// Spectra that differ by 10 dB in every band add 1, and so does a doubling of length. Clamping
// seconds keeps the logarithm finite for empty clips.
double SoundAnalysis::Distance(const SoundStats& a, const SoundStats& b) {
  double spectrum = 0, envelope = 0;
  for (int i = 0; i < SoundStats::kBands; ++i) spectrum += (a.spectrum[i] - b.spectrum[i]) * (a.spectrum[i] - b.spectrum[i]);
  for (int i = 0; i < SoundStats::kSegments; ++i)
    envelope += (a.envelope[i] - b.envelope[i]) * (a.envelope[i] - b.envelope[i]);
  // Root-mean-square differences in units of 10 dB, plus length in octaves.
  return std::sqrt(spectrum / SoundStats::kBands) / 10 + std::sqrt(envelope / SoundStats::kSegments) / 10 +
         std::abs(std::log2(std::max(a.seconds, 1e-3) / std::max(b.seconds, 1e-3)));
}

// Checks are independent, so one clip can collect several messages; an empty list means it passed.
std::vector<std::string> SoundAnalysis::Problems(const SoundStats& s, bool loop) {
  std::vector<std::string> out;
  const double maxSeconds = loop ? 30 : 3;
  const double minSeconds = loop ? 2 : 0.05;
  if (s.seconds < minSeconds || s.seconds > maxSeconds) out.push_back("length out of range");
  if (s.rmsDb < kMinRmsDb) out.push_back("too quiet (silent?)");
  if (std::abs(s.peakDb - kPeakDb) > kPeakToleranceDb) out.push_back("peak not normalised to -1 dBFS");
  if (s.clipped > 0) out.push_back("clipped samples");
  if (!loop && (s.firstSample > 1e-3 || s.lastSample > 1e-3)) out.push_back("edges not faded (click)");
  // The wrap is compared with the clip's own movement, since a jump that stands out in a soft pad
  // is normal in a noisy sound. The 1e-4 spares nearly flat clips.
  if (loop && s.loopJump > 1.5 * s.typicalStep + 1e-4) out.push_back("loop seam");
  return out;
}

}  // namespace tt::synth
