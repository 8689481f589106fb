/*
 * Carries one effect from start to removal. AudioSystem::Create fills the fields and calls Begin,
 * Update counts the effect's life and passes an expired one to RemoveEffect, and OnDestroy takes
 * it off the list however its object goes.
 */
#include "audio/sfxCtrl.h"

#include "audio/AudioSystem.h"
#include "audio/SoundLog.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace tt {

void sfxCtrl::Start() { Begin(); }

void sfxCtrl::Begin() {
  if (begun_) return;
  // Set before the clip check, so a later Start does not destroy the object a second time.
  begun_ = true;
  if (!sfx) {
    scene().Destroy(gameObject());
    return;
  }
  AS = &gameObject().AddComponent<eng::AudioSource>();
  AS->SetClip(sfx);
  AS->SetVolume(volume);
  AS->SetLoop(loop);
  AS->SetPitch(randomPitch ? eng::Random::Range(kMinRandomPitch, kMaxRandomPitch) : pitch);
  // The delay counts towards the life, so an effect never expires before it has sounded.
  totalTime = kLifeInClipLengths * sfx->length() + delay;
  if (delay > 0.f) AS->PlayDelayed(delay);
  else AS->Play();
  SoundLog::Record(sfx->name(), volume, delay);
  // A pause that came before the source existed only set the flag; it takes effect here.
  if (isPause) AS->Pause();
}

void sfxCtrl::Update() {
  if (isPause || loop || !AS || eng::Audio::paused()) return;
  curTime += eng::Time::unscaledDeltaTime();
  // A 1.5-second clip delayed by 0.5 expires after 2 * 1.5 + 0.5 = 3.5 seconds.
  if (curTime < totalTime) return;
  AudioSystem::RemoveEffect(this);
}

void sfxCtrl::PauseSfx() {
  if (isPause) return;
  isPause = true;
  if (AS) AS->Pause();
}

void sfxCtrl::ResumeSfx() {
  if (!isPause) return;
  isPause = false;
  if (AS) AS->UnPause();
}

void sfxCtrl::OnDestroy() { AudioSystem::Forget(this); }

}  // namespace tt
