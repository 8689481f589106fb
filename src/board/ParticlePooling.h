#pragma once
// ParticlePooling: the self-reclaiming pool of particle effects. An effect is busy while it
// has a live particle, and comes back to the pool at the first Get of a later frame after
// its last particle died.
#include "board/PollingPool.h"
#include "engine/render/ParticleBurst.h"

namespace tt {

class ParticlePooling : public PollingPool<eng::ParticleBurst> {
 public:
  ParticlePooling(const eng::Prefab* prefab, eng::Scene& scene)
      : PollingPool(prefab, scene, [](const eng::ParticleBurst& p) { return p.IsAlive(); }) {}
};

}  // namespace tt
