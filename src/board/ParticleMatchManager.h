#pragma once
// ParticleMatchManager: plays the merge sparkle over the tray. It keeps a self-reclaiming
// pool of one effect template (made when it starts), so a match takes a finished burst back
// instead of building a new one.
//
//   ParticleMatchManager::I()->PlayParticle(matchPosition);   // at (x, 0.3, z + 0.1)
#include <memory>

#include <glm/glm.hpp>

#include "board/ParticlePooling.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"

namespace tt {

// The merge sparkle: a warm burst of stars and glows.
class MatchEffectPrefab : public eng::Prefab {
 public:
  MatchEffectPrefab() : Prefab("MatchEffect") {}
  eng::GameObject& Instantiate(eng::Scene& scene, eng::Transform* parent = nullptr) const override;
};

class ParticleMatchManager : public eng::MonoSingleton<ParticleMatchManager> {
 public:
  void PlayParticle(glm::vec3 position);
  ParticlePooling* pool() const { return _pool.get(); }

 protected:
  void Start() override;

 private:
  MatchEffectPrefab _prefab;
  std::unique_ptr<ParticlePooling> _pool;
};

}  // namespace tt
