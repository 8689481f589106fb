#pragma once
// CapsuleCollider: a capsule around center() along a local axis (`direction` 0 = x,
// 1 = y, 2 = z), `height` end to end including the caps (default 2), `radius` (0.5).
// A height below twice the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);  // clamped to 0..2
  void DescribeShape(std::vector<ShapePart>& parts, bool& compound) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace eng
