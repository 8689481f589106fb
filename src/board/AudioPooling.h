#pragma once
// AudioPooling: the self-reclaiming pool of sound sources. A source is busy while it plays,
// and comes back to the pool at the first Get of a later frame after it has finished.
// SoundPool is the same pool under the name the sound-effect player uses.
#include "board/PollingPool.h"
#include "engine/audio/AudioSource.h"

namespace tt {

class AudioPooling : public PollingPool<eng::AudioSource> {
 public:
  AudioPooling(const eng::Prefab* prefab, eng::Scene& scene)
      : PollingPool(prefab, scene, [](const eng::AudioSource& s) { return s.isPlaying(); }) {}
};

using SoundPool = AudioPooling;

}  // namespace tt
