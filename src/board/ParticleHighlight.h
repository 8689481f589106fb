#pragma once
// ParticleHighlight: the soft glow under the object the tutorial hand points at: a pale ring
// lying on the board that breathes, and glow motes rising from it. One per scene; the
// tutorial moves it to each new target and hides it on every accepted press.
//
//   ParticleHighlight& hl = ParticleHighlight::Build(scene);   // hidden until shown
//   ParticleHighlight::I()->SetPosition({x, 0.2f, z});
//   ParticleHighlight::I()->Show();
//   ParticleHighlight::I()->Hide();                             // pause and deactivate
//
// Only a marker: it never touches the object it marks.
#include <glm/glm.hpp>

#include "engine/core/Singleton.h"

namespace eng {
class ParticleBurst;
class Scene;
class Transform;
}  // namespace eng

namespace tt {

class ParticleHighlight : public eng::MonoSingleton<ParticleHighlight> {
 public:
  static constexpr float kRingRadius = 0.85f;
  static constexpr float kBreathScale = 1.12f;
  static constexpr float kBreathTime = 0.6f;  // seconds each way

  // ---- scene data
  eng::ParticleBurst* motes = nullptr;
  eng::Transform* ring = nullptr;

  // The highlight object "ParticleHighlight" with its ring and motes, inactive.
  static ParticleHighlight& Build(eng::Scene& scene);

  void Show();
  void Hide();
  void SetPosition(glm::vec3 position);
  bool IsShown() const;
};

}  // namespace tt
