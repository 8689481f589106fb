/*
 * Builds the marker as one inactive root with two children, a flattened torus and a looping
 * particle emitter, and keeps pointers to both on the component. Show and Hide switch that root on
 * and off and start or stop the two effects with it. Moving the root carries ring and motes along
 * together.
 */
#include "board/ParticleHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/tween/Tweens.h"

namespace tt {

ParticleHighlight& ParticleHighlight::Build(eng::Scene& scene) {
  auto& root = scene.CreateGameObject("ParticleHighlight");
  auto& hl = root.AddComponent<ParticleHighlight>();
  // A thin ring flat on the board, a little wider than a toy.
  auto& ringGo = scene.CreateGameObject("Ring", &root.transform());
  ringGo.transform().SetLocalScale({1.f, 0.25f, 1.f});
  auto& r = ringGo.AddComponent<eng::MeshRenderer>();
  r.SetMesh(eng::Primitives::Torus(kRingRadius, 0.07f, 40, 8));
  r.SetColor({0.72f, 0.95f, 1.f, 1.f});
  r.SetSpecular(0.9f);
  r.SetCastShadows(false);
  hl.ring = &ringGo.transform();
  // Soft motes drifting up out of the ring.
  auto& fxGo = scene.CreateGameObject("Motes", &root.transform());
  auto& fx = fxGo.AddComponent<eng::ParticleBurst>();
  auto& s = fx.settings();
  s.count = 40;
  s.loop = true;
  s.emitDuration = 1.2f;
  // Unscaled like the ring's tween, so ring and motes keep moving together when game time is
  // slowed or stopped.
  s.unscaledTime = true;
  s.lifetime = {0.9f, 1.4f};
  s.startSpeed = {0.3f, 0.8f};
  s.startSize = {0.25f, 0.45f};
  s.gravity = {0.f, 0.4f, 0.f};
  s.drag = 0.5f;
  s.emitRadius = kRingRadius;
  s.direction = {0.f, 1.f, 0.f};
  s.spread = 0.25f;
  s.blend = eng::ParticleBurst::Blend::Additive;
  s.shape = eng::ParticleBurst::Shape::Glow;
  s.colorOverLife = {{0.f, {0.6f, 0.9f, 1.f, 0.f}}, {0.25f, {0.75f, 0.95f, 1.f, 0.7f}}, {1.f, {1.f, 1.f, 1.f, 0.f}}};
  s.sizeOverLife = {{0.f, 0.6f}, {0.4f, 1.f}, {1.f, 0.4f}};
  s.tintA = {1.f, 1.f, 1.f, 1.f};
  s.tintB = {1.f, 0.95f, 0.7f, 1.f};
  hl.motes = &fx;
  root.SetActive(false);
  return hl;
}

void ParticleHighlight::Show() {
  gameObject().SetActive(true);
  if (motes) motes->Play();
  if (ring) {
    // Show can be called while the ring is still breathing. Killing the endless tween and
    // restoring the start scale keeps the new yoyo from starting at a mid-breath size. The ring
    // radius swings between 0.85 and 0.85 × 1.12 = 0.952.
    eng::Tweens::Kill(*ring);
    ring->SetLocalScale({1.f, 0.25f, 1.f});
    eng::Tweens::Scale(*ring, glm::vec3(kBreathScale, 0.25f, kBreathScale), kBreathTime)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetUnscaled();
  }
}

void ParticleHighlight::Hide() {
  if (motes) motes->Clear();
  // The tween loops without end, so it has to be stopped by hand.
  if (ring) eng::Tweens::Kill(*ring);
  gameObject().SetActive(false);
}

void ParticleHighlight::SetPosition(glm::vec3 position) { transform().SetPosition(position); }

bool ParticleHighlight::IsShown() const { return gameObject().activeSelf(); }

}  // namespace tt
