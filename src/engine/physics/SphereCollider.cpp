/*
 * Describes a sphere as one non-compound part and signals a shape change only when a finite radius
 * really differs.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace eng {

void SphereCollider::SetRadius(float radius) {
  radius = std::abs(radius);
  if (radius == radius_ || !std::isfinite(radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::DescribeShape(std::vector<ShapePart>& parts, bool& compound) const {
  parts.push_back(ShapePart::Sphere(radius_));
  compound = false;
}

}  // namespace eng
