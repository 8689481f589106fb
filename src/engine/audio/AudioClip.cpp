/*
 * Turns WAV files into shared clips and remembers the outcome of each Load by resource path.
 * LoadAll sends every listed file through Load, so both fill the same cache, while clips made
 * directly with FromFile or FromWav stay out of it. The cache holds a reference of its own, so a
 * loaded clip outlives its players until the cache is cleared.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"

namespace eng {
namespace {
constexpr std::string_view kExtension = ".wav";

struct ClipCache {
  // A null entry remembers a path that failed, so it is reported once.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> byPath;
  // Drops only the cache's references: a clip still in use lives on, and the next Load of its path
  // reads a separate one.
  void Reset() { byPath.clear(); }
};
ClipCache& S() {
  static ClipCache c;
  return c;
}
const bool registered = StaticState::Register([] { S().Reset(); });
}  // namespace

AudioClip::AudioClip(std::string name, WavData wav)
    : name_(std::move(name)), wav_(std::move(wav)), length_(static_cast<float>(wav_.seconds())) {}

AudioClip::~AudioClip() {
  // The serial goes along so that Audio can ignore a buffer whose device has closed.
  if (buffer_) Audio::ReleaseBuffer(bufferDevice_, buffer_);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, WavData wav) {
  if (wav.channels != 1 && wav.channels != 2) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), std::move(wav));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string* error) {
  auto wav = WavFile::Read(file, error);
  if (!wav) return nullptr;
  return FromWav(file.stem().string(), std::move(*wav));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  (void)registered;
  auto& cache = S().byPath;
  // A remembered failure is a hit too and returns null here.
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::string error;
  std::shared_ptr<AudioClip> clip;
  const auto file = Resources::Path(Concat(resourcePath, kExtension));
  if (file.empty())
    error = "path leaves the assets folder";
  else
    clip = FromFile(file, &error);
  if (!clip) Log::Warning(Concat("audio clip not loaded: ", resourcePath, " (", error, ")"));
  cache.emplace(std::string(resourcePath), clip);
  return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadAll(std::string_view folder) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  for (const std::string& file : Resources::List(folder, kExtension)) {
    // "touch 1.wav" has 11 characters, less 4 gives "touch 1", so the key matches a direct Load of
    // that clip.
    const std::string stem = file.substr(0, file.size() - kExtension.size());
    if (auto clip = Load(Concat(folder, "/", stem))) clips.push_back(std::move(clip));
  }
  return clips;
}

void AudioClip::ClearCache() { S().Reset(); }

}  // namespace eng
