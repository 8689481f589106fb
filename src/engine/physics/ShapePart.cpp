/*
 * Builds part descriptions for each primitive kind; the pose and the fields a kind does not use
 * keep their defaults.
 */
#include "engine/physics/ShapePart.h"

namespace eng {

ShapePart ShapePart::Box(const glm::vec3& size) {
  ShapePart p;
  p.kind = Kind::Box;
  p.size = size;
  return p;
}

ShapePart ShapePart::Sphere(float radius) {
  ShapePart p;
  p.kind = Kind::Sphere;
  p.radius = radius;
  return p;
}

ShapePart ShapePart::Capsule(float radius, float height, int direction) {
  ShapePart p;
  p.kind = Kind::Capsule;
  p.radius = radius;
  p.height = height;
  p.direction = direction;
  return p;
}

ShapePart ShapePart::Hull(std::shared_ptr<const std::vector<glm::vec3>> points) {
  ShapePart p;
  p.kind = Kind::Hull;
  // Moves the shared pointer, so the part refers to the caller's list without copying points.
  p.points = std::move(points);
  return p;
}

}  // namespace eng
