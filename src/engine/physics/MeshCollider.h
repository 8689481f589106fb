#pragma once
// MeshCollider: the convex hull of a point set (a mesh's vertices), optionally reduced
// to at most N points: fewer points make cheaper contacts, and a dozen points keep the
// silhouette of a small toy well enough. Concave meshes are not supported; describe
// those as a CompoundCollider of parts.
//
//   auto hull = std::make_shared<const std::vector<glm::vec3>>(
//       eng::MeshCollider::BuildHull(mesh.positions(), 12));     // once per template
//   copy.AddComponent<eng::MeshCollider>().SetHull(hull);         // shared by every copy
//
// Points are in the object's local frame; center() shifts the hull.
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
 public:
  // Hull vertices of the points, at most maxPoints of them (0 = all hull vertices),
  // chosen to spread over the hull. Deterministic for the same input.
  static std::vector<glm::vec3> BuildHull(std::span<const glm::vec3> points, int maxPoints = 0);

  void SetPoints(std::span<const glm::vec3> points, int maxPoints = 0);
  // Takes an already built hull (shared between copies).
  void SetHull(std::shared_ptr<const std::vector<glm::vec3>> hull);
  const std::shared_ptr<const std::vector<glm::vec3>>& hull() const { return hull_; }

  void DescribeShape(std::vector<ShapePart>& parts, bool& compound) const override;

 private:
  std::shared_ptr<const std::vector<glm::vec3>> hull_;
};

}  // namespace eng
