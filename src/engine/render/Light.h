#pragma once
// Light: the scene's one directional light (sun), shining along its transform's +z, plus
// the hemispheric ambient that fills the shadows: sky colour from above, ground colour from
// below, blended by each surface's facing. Colours are sRGB; intensities are plain
// multipliers (1 = the colour as given). Only the first enabled Light is used.
//
//   auto& sun = go.AddComponent<eng::Light>();
//   go.transform().SetEulerAngles({60, -30, 0});   // tilt down, a little from the side
//   sun.SetShadowStrength(0.6f);
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Light : public Component {
 public:
  glm::vec3 direction() const;

  const glm::vec3& color() const { return color_; }
  void SetColor(const glm::vec3& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  const glm::vec3& skyColor() const { return sky_; }
  const glm::vec3& groundColor() const { return ground_; }
  void SetAmbient(const glm::vec3& sky, const glm::vec3& ground) {
    sky_ = sky;
    ground_ = ground;
  }
  float ambientIntensity() const { return ambientIntensity_; }
  void SetAmbientIntensity(float i) { ambientIntensity_ = i; }
  // 0: no shadows, 1: shadowed areas get ambient light only.
  float shadowStrength() const { return shadowStrength_; }
  void SetShadowStrength(float s) { shadowStrength_ = s; }
  bool shadows() const { return shadowStrength_ > 0.f; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec3 color_{1.f, 0.97f, 0.92f};
  float intensity_ = 1.f;
  glm::vec3 sky_{0.80f, 0.88f, 1.f};
  glm::vec3 ground_{0.62f, 0.55f, 0.50f};
  float ambientIntensity_ = 0.55f;
  float shadowStrength_ = 0.7f;
};

}  // namespace eng
