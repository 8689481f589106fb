#pragma once
// ShapeCache: one Bullet collision shape per distinct (description, scale), shared by every
// collider that asks for it. Entries are weak: a shape is freed when its last collider
// lets go, so shapes seen only during a scale tween do not pile up. Internal to the
// physics module; the world owns one cache.
//
//   auto shape = cache.Get(parts, /*compound=*/false, lossyScale);
//
// A single part is built at the origin (its position is the body's offset, applied by the
// body); a compound places each part at its scaled local pose.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ShapePart.h"

class btCollisionShape;

namespace eng {

class ShapeCache {
 public:
  std::shared_ptr<btCollisionShape> Get(std::span<const ShapePart> parts, bool compound, const glm::vec3& scale);
  // Live entries (for tests and diagnostics).
  size_t size() const;

 private:
  using Key = std::vector<uint32_t>;
  std::shared_ptr<btCollisionShape> Build(std::span<const ShapePart> parts, bool compound, const glm::vec3& scale);
  std::shared_ptr<btCollisionShape> BuildPart(const ShapePart& part, const glm::vec3& scale);
  void SweepExpired();

  std::map<Key, std::weak_ptr<btCollisionShape>> entries_;
  size_t sweepAt_ = 64;
};

}  // namespace eng
