#pragma once
// CompoundCollider: one rigid shape made of several parts (boxes, spheres, capsules,
// hulls) at local poses: the cheap way to give a toy-shaped object a close collider.
//
//   auto& c = go.AddComponent<eng::CompoundCollider>();
//   auto head = eng::ShapePart::Sphere(0.3f);
//   head.position = {0, 0.6f, 0};
//   c.SetParts({eng::ShapePart::Capsule(0.25f, 1.f), head});
//
// Part poses are relative to center(), which is also the body's centre of mass.
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class CompoundCollider : public Collider {
 public:
  const std::vector<ShapePart>& parts() const { return parts_; }
  void SetParts(std::vector<ShapePart> parts);
  void AddPart(const ShapePart& part);
  void Clear();

  void DescribeShape(std::vector<ShapePart>& parts, bool& compound) const override;

 private:
  std::vector<ShapePart> parts_;
};

}  // namespace eng
