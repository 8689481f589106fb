#pragma once
// BoxCollider: an axis-aligned box in the object's local frame, `size` edge lengths
// (default 1 × 1 × 1) around center().
//
//   go.AddComponent<eng::BoxCollider>().SetSize({10, 1, 14});   // a floor
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);
  void DescribeShape(std::vector<ShapePart>& parts, bool& compound) const override;

 private:
  glm::vec3 size_{1.f};
};

}  // namespace eng
