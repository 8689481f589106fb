#pragma once
// AudioClip: a sound held in memory as 16-bit PCM (mono or stereo), ready to be played by
// an AudioSource or Audio::PlayOneShot. Clips are shared: Load caches by resource path, so
// every caller of Load("Sounds/match") gets the same clip, read from disk once.
//
//   auto clip = eng::AudioClip::Load("Sounds/match");   // <assets>/Sounds/match.wav
//   if (clip) source.SetClip(clip);                     // null: missing or unreadable
//   float seconds = clip->length();
//
// The sound device's copy (an OpenAL buffer) is made on first play and dropped with the
// clip or when the device closes. A missing or bad file logs one warning per path and
// returns null each time after, without touching the disk again until the cache is reset.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/WavFile.h"

namespace eng {

class AudioClip {
 public:
  // Resource path without extension ("Sounds/touch 1"); ".wav" is added.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // Every clip in a resource folder, by file name without ".wav", in byte order of names.
  static std::vector<std::shared_ptr<AudioClip>> LoadAll(std::string_view folder);
  static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string* error = nullptr);
  static std::shared_ptr<AudioClip> FromWav(std::string name, WavData wav);
  // Drops the cache (test harness, scene changes that want memory back).
  static void ClearCache();

  AudioClip(std::string name, WavData wav);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // File name without extension ("touch 1").
  const std::string& name() const { return name_; }
  int frequency() const { return wav_.sampleRate; }
  int channels() const { return wav_.channels; }
  // Frames (a stereo frame is two values).
  size_t samples() const { return wav_.frames(); }
  // Seconds at pitch 1.
  float length() const { return length_; }
  const std::vector<int16_t>& data() const { return wav_.samples; }

  // Back-end handle of the device copy; 0 with no copy. `device` is the serial of the
  // device that made it, so a handle from a closed device is never reused.
  uint32_t deviceBuffer(uint64_t device) const { return device == bufferDevice_ ? buffer_ : 0; }
  void SetDeviceBuffer(uint64_t device, uint32_t buffer) const {
    bufferDevice_ = device;
    buffer_ = buffer;
  }

 private:
  std::string name_;
  WavData wav_;
  float length_;
  mutable uint32_t buffer_ = 0;
  mutable uint64_t bufferDevice_ = 0;
};

}  // namespace eng
