/*
 * Keeps one source's settings and turns them into voices that carry the source as owner. The
 * handle voice_ follows only the sound begun by Play or PlayDelayed, so the setters and Pause act
 * on that one. Stop and isPlaying go by owner and so cover one-shots too. The handle may go stale
 * when its sound ends, and Audio then ignores it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Scene.h"

namespace eng {

void AudioSource::Awake() { scene().Service<AudioService>(); }
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

VoiceParams AudioSource::Params(float delay) const {
  VoiceParams p;
  p.volume = volume_;
  p.pitch = pitch_;
  p.loop = loop_;
  p.delay = delay;
  p.ignoreListenerPause = ignoreListenerPause_;
  p.owner = this;
  return p;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  Audio::SetVoiceVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, Audio::kMinPitch, Audio::kMaxPitch);
  Audio::SetVoicePitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Audio::SetVoiceLoop(voice_, loop_);
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
  // Ends only the previous clip; one-shots play on.
  Audio::Stop(voice_);
  voice_ = {};
  // A source that is not in the running scene stays quiet, like a disabled one.
  if (!clip_ || !isActiveAndEnabled()) return;
  voice_ = Audio::Play(clip_, Params(seconds));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  VoiceParams p = Params(0);
  p.loop = false;
  // A source volume of 0.8 with scale 0.5 plays at 0.4.
  p.volume = volume_ * std::clamp(volumeScale, 0.f, 1.f);
  Audio::Play(std::move(clip), p);
}

void AudioSource::Stop() {
  Audio::StopOwnedBy(this);
  voice_ = {};
}

void AudioSource::Pause() { Audio::SetVoicePaused(voice_, true); }
void AudioSource::UnPause() { Audio::SetVoicePaused(voice_, false); }

bool AudioSource::isPlaying() const { return Audio::AnyPlaying(this); }

}  // namespace eng
