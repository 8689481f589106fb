#pragma once
// SphereCollider: a sphere of `radius` (default 0.5) around center(). Under uneven scale
// the largest axis scale sizes it.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void DescribeShape(std::vector<ShapePart>& parts, bool& compound) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
