/*
 * Holds a capsule's radius, height and axis, and asks for a new shape only when a setter really
 * changes one.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
  // The sign is dropped before comparing, so -0.5 matches a stored 0.5 and causes no rebuild.
  radius = std::abs(radius);
  if (radius == radius_ || !std::isfinite(radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height = std::abs(height);
  if (height == height_ || !std::isfinite(height)) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::DescribeShape(std::vector<ShapePart>& parts, bool& compound) const {
  parts.push_back(ShapePart::Capsule(radius_, height_, direction_));
  compound = false;
}

}  // namespace eng
