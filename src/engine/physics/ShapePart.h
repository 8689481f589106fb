#pragma once
// ShapePart: the plain description of one collision primitive (box, sphere, capsule or
// convex hull) at a local pose. Colliders describe their shape with parts; the physics
// world turns equal descriptions at equal scales into one shared Bullet shape.
//
//   auto part = eng::ShapePart::Box({1, 0.5f, 1});
//   part.position = {0, 0.25f, 0};
//
// Sizes are in the object's local units, before the transform's scale.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct ShapePart {
  enum class Kind { Box, Sphere, Capsule, Hull };

  Kind kind = Kind::Box;
  glm::vec3 size{1.f};      // box: full edge lengths
  float radius = 0.5f;      // sphere, capsule
  float height = 2.f;       // capsule: end to end, caps included
  int direction = 1;        // capsule axis: 0 = x, 1 = y, 2 = z
  // Hull points in local space; shared so that many copies of one object share one list.
  std::shared_ptr<const std::vector<glm::vec3>> points;
  glm::vec3 position{0.f};                 // local pose of the part
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};

  static ShapePart Box(const glm::vec3& size);
  static ShapePart Sphere(float radius);
  static ShapePart Capsule(float radius, float height, int direction = 1);
  static ShapePart Hull(std::shared_ptr<const std::vector<glm::vec3>> points);
};

}  // namespace eng
