#pragma once
// WavFile: reads and writes RIFF/WAVE files holding 16-bit PCM, mono or stereo — the one
// format the game's clips use (the build-time synthesiser writes them, AudioClip reads
// them). Samples are interleaved signed 16-bit, left first.
//
//   std::string error;
//   auto wav = eng::WavFile::Read("assets/Sounds/match.wav", &error);   // nullopt + error
//   eng::WavFile::Write(path, {44100, 1, samples});
//
// Not handled: other bit depths, float or compressed data, more than two channels. Reading
// never trusts a size field: chunks are bounds-checked, a data chunk cut short by a
// truncated file yields the whole frames present, and files over kMaxBytes are refused.
// This file depends on the standard library only, so host tools can compile it too.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct WavData {
  int sampleRate = 44100;        // frames per second
  int channels = 1;              // 1 or 2
  std::vector<int16_t> samples;  // interleaved, channels × frames values

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

class WavFile {
 public:
  static constexpr size_t kMaxBytes = 64u << 20;

  // From bytes in memory; on failure nullopt and, when given, a one-line reason.
  static std::optional<WavData> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::optional<WavData> Read(const std::filesystem::path& file, std::string* error = nullptr);
  // Little-endian canonical 44-byte header. Writes to a temporary name and renames, so a
  // reader never sees half a file. False when the data is not 1–2 channels or the file
  // cannot be written.
  static bool Write(const std::filesystem::path& file, const WavData& wav);
  static std::vector<uint8_t> Encode(const WavData& wav);
};

}  // namespace eng
