/*
 * Sets up the sparkle's look once in the prefab and replays it through a pool, which calls
 * Instantiate only when it has no finished burst to hand out.
 */
#include "board/ParticleMatchManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tt {

eng::GameObject& MatchEffectPrefab::Instantiate(eng::Scene& scene, eng::Transform* parent) const {
  auto& go = scene.CreateGameObject(name(), parent);
  auto& fx = go.AddComponent<eng::ParticleBurst>();
  auto& s = fx.settings();
  s.count = 28;
  s.lifetime = {0.45f, 0.8f};
  s.startSpeed = {2.f, 4.5f};
  s.startSize = {0.12f, 0.26f};
  s.gravity = {0.f, -4.f, 0.f};
  s.direction = {0.f, 1.f, 0.f};
  s.spread = 0.8f;
  s.shape = eng::ParticleBurst::Shape::Star;
  s.blend = eng::ParticleBurst::Blend::Additive;
  s.colorOverLife = {{0.f, {1.f, 0.97f, 0.75f, 1.f}}, {0.5f, {1.f, 0.8f, 0.3f, 0.9f}}, {1.f, {1.f, 0.45f, 0.6f, 0.f}}};
  s.sizeOverLife = {{0.f, 0.6f}, {0.2f, 1.f}, {1.f, 0.2f}};
  s.tintA = {1.f, 1.f, 1.f, 1.f};
  s.tintB = {0.75f, 0.9f, 1.f, 1.f};
  return go;
}

// The pool keeps the address of _prefab. That member is declared before _pool, so it is destroyed
// after it.
void ParticleMatchManager::Start() { _pool = std::make_unique<ParticlePooling>(&_prefab, scene()); }

void ParticleMatchManager::PlayParticle(glm::vec3 position) {
  if (!_pool) Start();
  eng::ParticleBurst* fx = _pool->Get();
  // Get gives null when the created object carries no ParticleBurst; the sparkle is then left out.
  if (!fx) return;
  fx->transform().SetPosition({position.x, 0.3f, position.z + 0.1f});
  fx->Play();
}

}  // namespace tt
