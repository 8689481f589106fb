/*
 * Turns part descriptions and a scale into Bullet shapes, handing out an existing shape when an
 * equal request is still in use. Get flattens the request into a key of integers, looks it up, and
 * calls Build on a miss; the map keeps just a weak reference, so callers own the result. Build
 * makes a lone part directly, while a compound goes back through Get for its children, so parts
 * are shared between compounds and single shapes too. That recursion means the map can change
 * while a compound is being built.
 */
#include "engine/physics/ShapeCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/physics/BulletConvert.h"

namespace eng {
namespace {

// Bullet keeps a shell (margin) around convex shapes for robust contacts. Small objects
// get a proportionally thinner shell so they do not look inflated.
constexpr float kMaxMargin = 0.04f;
constexpr float kMarginFraction = 0.1f;
constexpr float kMinExtent = 1e-3f;  // keeps a zero-scaled shape from producing NaN inertia

// Half extent 0.5 gives 0.05, capped to 0.04; 0.1 gives 0.01; the smallest allowed extent, 0.001,
// gives the floor of 0.0001.
float MarginFor(float smallestHalfExtent) {
  return std::clamp(smallestHalfExtent * kMarginFraction, 1e-4f, kMaxMargin);
}

// A compound that keeps its (shared) children alive.
class OwningCompound : public btCompoundShape {
 public:
  // A handful of parts needs no per-shape tree: Bullet then pairs parts directly, which
  // is cheaper than walking two trees for every touching pair.
  explicit OwningCompound(int capacity) : btCompoundShape(false, capacity) {}
  // Bullet's compound stores raw child pointers, so these references must last as long as the
  // compound.
  std::vector<std::shared_ptr<btCollisionShape>> children;
};

// Comparing bit patterns keeps the map's ordering valid even for NaN, which as a float would not
// equal itself.
uint32_t Bits(float f) {  // -0 == +0
  const float v = f == 0.f ? 0.f : f;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

uint64_t HashPoints(const std::vector<glm::vec3>& pts) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const glm::vec3& p : pts)
    for (int i = 0; i < 3; ++i) {
      h ^= Bits(p[i]);
      h *= 1099511628211ull;
    }
  return h;
}

// The kind comes first and fixes which fields follow, so keys of different kinds cannot be
// confused. The pose is added just for compounds, where it is built into the shape; single parts
// that differ only in position share one.
void AppendKey(std::vector<uint32_t>& key, const ShapePart& p, bool withPose) {
  key.push_back(static_cast<uint32_t>(p.kind));
  switch (p.kind) {
    case ShapePart::Kind::Box:
      for (int i = 0; i < 3; ++i) key.push_back(Bits(p.size[i]));
      break;
    case ShapePart::Kind::Sphere: key.push_back(Bits(p.radius)); break;
    case ShapePart::Kind::Capsule:
      key.push_back(Bits(p.radius));
      key.push_back(Bits(p.height));
      key.push_back(static_cast<uint32_t>(p.direction));
      break;
    case ShapePart::Kind::Hull: {
      const uint64_t h = p.points ? HashPoints(*p.points) : 0;
      key.push_back(static_cast<uint32_t>(h));
      key.push_back(static_cast<uint32_t>(h >> 32));
      key.push_back(p.points ? static_cast<uint32_t>(p.points->size()) : 0u);
      break;
    }
  }
  if (withPose) {
    for (int i = 0; i < 3; ++i) key.push_back(Bits(p.position[i]));
    for (int i = 0; i < 4; ++i) key.push_back(Bits(p.rotation[i]));
  }
}

glm::vec3 AbsClamped(const glm::vec3& v) {
  return {std::max(std::abs(v.x), kMinExtent), std::max(std::abs(v.y), kMinExtent),
          std::max(std::abs(v.z), kMinExtent)};
}

}  // namespace

std::shared_ptr<btCollisionShape> ShapeCache::Get(std::span<const ShapePart> parts, bool compound,
                                                  const glm::vec3& scale) {
  Key key;
  // Four words for the flag and scale; a part needs at most 11: kind, three values and seven for
  // the pose.
  key.reserve(4 + parts.size() * 12);
  key.push_back(compound ? 1u : 0u);
  for (int i = 0; i < 3; ++i) key.push_back(Bits(scale[i]));
  for (const ShapePart& p : parts) AppendKey(key, p, compound);
  auto it = entries_.find(key);
  if (it != entries_.end())
    if (auto shape = it->second.lock()) return shape;
  auto shape = Build(parts, compound, scale);
  // Looks the key up afresh instead of reusing the iterator: building a compound may have run a
  // sweep that erased the expired entry it pointed to.
  entries_[std::move(key)] = shape;
  if (entries_.size() >= sweepAt_) SweepExpired();
  return shape;
}

size_t ShapeCache::size() const {
  size_t n = 0;
  for (const auto& [key, weak] : entries_) n += weak.expired() ? 0 : 1;
  return n;
}

// Doubling the threshold keeps sweeps rare as the cache grows: 100 live entries put the next one
// at 200, 10 leave it at 64.
void ShapeCache::SweepExpired() {
  std::erase_if(entries_, [](const auto& e) { return e.second.expired(); });
  sweepAt_ = std::max<size_t>(64, entries_.size() * 2);
}

std::shared_ptr<btCollisionShape> ShapeCache::Build(std::span<const ShapePart> parts, bool compound,
                                                    const glm::vec3& scale) {
  if (!compound) {
    if (parts.empty()) return std::make_shared<btEmptyShape>();
    return BuildPart(parts.front(), scale);
  }
  auto shape = std::make_shared<OwningCompound>(static_cast<int>(parts.size()));
  for (const ShapePart& p : parts) {
    // The part's own scale is the object's scale seen along the part's axes: exact for
    // parts aligned with the object, a close fit for turned parts under uneven scale.
    glm::vec3 partScale;
    for (int i = 0; i < 3; ++i) {
      glm::vec3 axis(0.f);
      axis[i] = 1.f;
      // With scale (2, 1, 1) and a part turned 90° about z, the part's x axis lies along the
      // object's y, so its scale becomes (1, 2, 1).
      partScale[i] = glm::length(scale * (p.rotation * axis));
    }
    ShapePart unposed = p;
    unposed.position = glm::vec3(0.f);
    unposed.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    auto child = Get(std::span<const ShapePart>(&unposed, 1), false, partScale);
    // The pose's rotation stays as given; a mirrored scale is not represented.
    btTransform local(bt::Q(p.rotation), bt::V(p.position * scale));
    shape->addChildShape(local, child.get());
    shape->children.push_back(std::move(child));
  }
  return shape;
}

std::shared_ptr<btCollisionShape> ShapeCache::BuildPart(const ShapePart& p, const glm::vec3& scale) {
  const glm::vec3 s = AbsClamped(scale);
  switch (p.kind) {
    case ShapePart::Kind::Box: {
      // Clamped again after the product, since the size itself may be zero.
      const glm::vec3 half = AbsClamped(p.size * s * 0.5f);
      const float margin = MarginFor(std::min({half.x, half.y, half.z}));
      auto box = std::make_shared<btBoxShape>(bt::V(half));
      box->setMargin(margin);
      return box;
    }
    case ShapePart::Kind::Sphere: {
      const float r = std::max(p.radius * std::max({s.x, s.y, s.z}), kMinExtent);
      return std::make_shared<btSphereShape>(r);
    }
    case ShapePart::Kind::Capsule: {
      const int d = std::clamp(p.direction, 0, 2);
      const float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
      const float r = std::max(p.radius * across, kMinExtent);
      // Bullet wants the length between the cap centres. Radius 0.5 and height 2 give 1; doubling
      // the width alone makes the radius 1 and the length 0, leaving a sphere.
      const float cylinder = std::max(p.height * s[d] - 2.f * r, 0.f);
      if (d == 0) return std::make_shared<btCapsuleShapeX>(r, cylinder);
      if (d == 2) return std::make_shared<btCapsuleShapeZ>(r, cylinder);
      return std::make_shared<btCapsuleShape>(r, cylinder);
    }
    case ShapePart::Kind::Hull: {
      if (!p.points || p.points->empty()) return std::make_shared<btEmptyShape>();
      auto hull = std::make_shared<btConvexHullShape>();
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (const glm::vec3& pt : *p.points) {
        const glm::vec3 q = pt * scale;
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        // False skips the bounds update per point; one recalculation after the loop covers them
        // all.
        hull->addPoint(bt::V(q), false);
      }
      hull->recalcLocalAabb();
      const glm::vec3 half = (hi - lo) * 0.5f;
      hull->setMargin(MarginFor(std::max(std::min({half.x, half.y, half.z}), kMinExtent)));
      return hull;
    }
  }
  return std::make_shared<btEmptyShape>();
}

}  // namespace eng
