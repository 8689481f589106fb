#pragma once
// SoundSpawnObjects: the patter of objects landing when a level's heap appears. It holds a
// few audio sources (scene data, each with its own clip); Play() waits 0.3 s and then plays
// them one after the other, each at a random pitch in [0.9, 1.1], 0.175 to 0.21 s apart.
//
//   SoundSpawnObjects::I()->sources = {&a, &b, &c};
//   SoundSpawnObjects::I()->Play();        // nothing while sound effects are muted
//
// The run is a routine on this component: disabling it stops the run. Scaled seconds.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace eng {
class AudioSource;
}

namespace tt {

class SoundSpawnObjects : public eng::MonoSingleton<SoundSpawnObjects> {
 public:
  static constexpr float kStartDelay = 0.3f;
  static constexpr float kMinPitch = 0.9f, kMaxPitch = 1.1f;
  static constexpr float kGapFactor = 0.7f, kMinGap = 0.25f, kMaxGap = 0.3f;

  std::vector<eng::AudioSource*> sources;

  void Play();
  // Sources started by the current or last run.
  int played() const { return _played; }

 private:
  eng::Routine C_Play();
  int _played = 0;
};

}  // namespace tt
