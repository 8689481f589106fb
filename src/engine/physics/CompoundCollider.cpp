#include "engine/physics/CompoundCollider.h"

namespace eng {

void CompoundCollider::SetParts(std::vector<ShapePart> parts) {
  parts_ = std::move(parts);
  ShapeChanged();
}

void CompoundCollider::AddPart(const ShapePart& part) {
  parts_.push_back(part);
  ShapeChanged();
}

void CompoundCollider::Clear() {
  parts_.clear();
  ShapeChanged();
}

void CompoundCollider::DescribeShape(std::vector<ShapePart>& parts, bool& compound) const {
  // center() moves the whole compound (it is the body's offset), so parts stay as given.
  parts.insert(parts.end(), parts_.begin(), parts_.end());
  compound = true;
}

}  // namespace eng
