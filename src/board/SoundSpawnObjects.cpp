/*
 * Walks the source list in one routine; a new Play cancels the rest of the previous run and
 * restarts the count.
 */
#include "board/SoundSpawnObjects.h"

#include "audio/Sfx.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace tt {

void SoundSpawnObjects::Play() {
  if (Sfx::muted() || !isActiveAndEnabled()) return;
  StopAllRoutines();
  _played = 0;
  StartRoutine(C_Play());
}

eng::Routine SoundSpawnObjects::C_Play() {
  co_await eng::Wait(kStartDelay);
  for (eng::AudioSource* source : sources) {
    // An empty slot is passed over without a gap of its own.
    if (!source) continue;
    source->SetPitch(eng::Random::Range(kMinPitch, kMaxPitch));
    source->Play();
    ++_played;
    co_await eng::Wait(kGapFactor * eng::Random::Range(kMinGap, kMaxGap));
  }
}

}  // namespace tt
