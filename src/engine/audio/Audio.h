#pragma once
// Audio: the process's sound output and its voices. It opens OpenAL (or, with no device or
// when asked, a silent output that still keeps time), owns a fixed table of kMaxVoices
// voices, and holds the listener state: the global pause, the master volume and the mute.
// AudioSource and AudioListener are the usual way in; game code may also play pooled
// one-shots here directly.
//
//   eng::Audio::Open(headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device);
//   auto v = eng::Audio::PlayOneShot(clip, 0.8f);        // pooled voice, frees itself
//   eng::Audio::Stop(v);                                  // stale handles are ignored
//   eng::Audio::Close();                                  // at shutdown
//
// Timing: delays and the silent output's playback run in unscaled seconds and stand still
// while the listener is paused; playing makes sure the active scene has an AudioService,
// which advances them each frame. Any call before Open opens the silent output. Voices are
// reclaimed when they finish; when all are busy, a new sound takes the voice of the oldest
// sound that does not loop (looping voices are never taken). Main thread only. Not
// handled: 3D positioning, streaming, effects.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioClip;

enum class AudioOutput { Silent, Device };

// A voice as seen from outside: slot plus generation, so a handle to a voice that has since
// been reused reads as "not playing" instead of touching someone else's sound.
struct VoiceHandle {
  uint16_t slot = 0xFFFF;
  uint32_t generation = 0;
  bool valid() const { return slot != 0xFFFF; }
};

struct VoiceParams {
  float volume = 1;     // 0..1, times the master volume
  float pitch = 1;      // playback rate, kMinPitch..kMaxPitch
  bool loop = false;
  float delay = 0;      // unscaled seconds before it starts
  bool ignoreListenerPause = false;
  const void* owner = nullptr;  // groups voices for StopOwnedBy / AnyPlaying
};

class Audio {
 public:
  static constexpr int kMaxVoices = 32;
  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 8.f;

  // Closes any open output first. Device falls back to silent (one information line) when
  // no OpenAL device opens.
  static void Open(AudioOutput output);
  static void Close();
  static bool isOpen();
  static bool silent();
  // OpenAL's device name; empty when silent.
  static std::string deviceName();

  static VoiceHandle Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
  static VoiceHandle PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1, float pitch = 1);
  static void Stop(VoiceHandle voice);
  static void StopOwnedBy(const void* owner);
  // True from Play until the sound ends or is stopped, during its delay too, and while the
  // listener is paused; false while the voice itself is paused.
  static bool IsPlaying(VoiceHandle voice);
  static bool AnyPlaying(const void* owner);
  static void SetVoicePaused(VoiceHandle voice, bool paused);
  static void SetVoiceVolume(VoiceHandle voice, float volume);
  static void SetVoicePitch(VoiceHandle voice, float pitch);
  static void SetVoiceLoop(VoiceHandle voice, bool loop);
  static int activeVoices();

  // Listener (see AudioListener).
  static void SetPaused(bool paused);
  static bool paused();
  static void SetVolume(float volume);  // 0..1
  static float volume();
  static void SetMute(bool mute);       // keeps the volume for unmuting
  static bool muted();

  // Once per frame (AudioService does it): starts delayed voices, reclaims finished ones.
  static void Update();

  // AudioClip's destructor hands its device copy back here.
  static void ReleaseBuffer(uint64_t deviceSerial, uint32_t buffer);
};

}  // namespace eng
