#pragma once
// AudioSource: a component that plays a clip — with its volume, pitch and loop flag — and
// any number of overlapping one-shots.
//
//   auto& src = go.AddComponent<eng::AudioSource>();
//   src.SetClip(eng::AudioClip::Load("Sounds/Clock"));
//   src.SetVolume(0.8f);
//   src.Play();                       // restarts if already playing
//   src.PlayDelayed(0.3f);            // unscaled seconds
//   src.PlayOneShot(otherClip, 0.5f); // overlaps; volume = source volume × scale
//   if (!src.isPlaying()) ...
//
// isPlaying is true while the clip or any of this source's one-shots sounds, during a
// delay, and while the listener is paused; false after Pause or Stop. Stop ends the clip
// and the one-shots. Disabling or destroying the source stops it. Volume, pitch and loop
// changes reach a sound already playing, except that one-shots keep the values they began
// with. No 3D: every source is heard the same wherever its object is.
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace eng {

class AudioClip;

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Takes effect at the next Play; a playing sound goes on with its clip.
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Keeps playing through AudioListener::SetPaused(true) (sounds of a pause menu).
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }

  void Play();
  void PlayDelayed(float seconds);
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceParams Params(float delay) const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, ignoreListenerPause_ = false;
  VoiceHandle voice_;
};

}  // namespace eng
