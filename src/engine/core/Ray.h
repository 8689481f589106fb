#pragma once
// Ray: an origin and a unit direction in world space (camera picks, physics queries).
#include <glm/glm.hpp>

namespace eng {

struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
