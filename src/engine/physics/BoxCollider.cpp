/*
 * Keeps a box's edge lengths and reports them as one primitive.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace eng {

void BoxCollider::SetSize(const glm::vec3& size) {
  const glm::vec3 s = glm::abs(size);
  // NaN or infinity in one edge carries into the sum.
  if (s == size_ || !std::isfinite(s.x + s.y + s.z)) return;
  size_ = s;
  ShapeChanged();
}

void BoxCollider::DescribeShape(std::vector<ShapePart>& parts, bool& compound) const {
  parts.push_back(ShapePart::Box(size_));
  compound = false;
}

}  // namespace eng
