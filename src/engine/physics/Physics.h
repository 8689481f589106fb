#pragma once
// Physics: the static face of the physics module. Queries resolve the active scene's
// PhysicsWorld (no world yet: nothing is hit); settings are process-wide and reset with
// the other class-wide state.
//
//   eng::RaycastHit hit;
//   if (eng::Physics::Raycast(camera.ScreenPointToRay(p), hit, 20.f, eng::LayerMask::Of(9))) ...
//   auto near = eng::Physics::OverlapSphere(point, 0.4f, eng::LayerMask::Of(9));
//   eng::Physics::IgnoreLayerCollision(9, 10);
//
// Queries see colliders that take part in collisions (enabled, active, and not on a body
// with detectCollisions off), at the poses their transforms have now. A ray or sphere
// that starts inside a collider does not hit that collider. Distances are metres; an
// infinite maxDistance is capped at kMaxQueryDistance.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kMaxQueryDistance = 1e4f;
  static constexpr glm::vec3 kDefaultGravity{0.f, -9.81f, 0.f};

  // m/s², applied to every body that uses gravity, from the next step.
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);

  // The layer collision matrix: by default every layer collides with every layer.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool LayersCollide(int layerA, int layerB);
  // Bumped on every change, so worlds know to re-filter their pairs.
  static uint64_t layerMatrixRevision();

  // Nearest hit along the ray within maxDistance.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = LayerMask::kAll, bool queryTriggers = true);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kAll,
                      bool queryTriggers = true);
  // Every collider the ray crosses, nearest first (one hit per collider).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            uint32_t layerMask = LayerMask::kAll, bool queryTriggers = true);
  // First collider met by a sphere of `radius` swept along the ray; hit.distance is how
  // far the sphere's centre travelled.
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                         uint32_t layerMask = LayerMask::kAll, bool queryTriggers = true);
  // Colliders touching or inside the sphere, nearest centre first.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                              uint32_t layerMask = LayerMask::kAll, bool queryTriggers = true);
  // Same, into a caller's buffer (cleared first) so a per-frame query need not allocate.
  static size_t OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = LayerMask::kAll, bool queryTriggers = true);

  // Helper threads that share each step's narrow phase with the stepping thread (the
  // result is the same bit for bit with any number; 0 computes it all on that thread).
  // By default a few where the machine has threads to spare; none on the web.
  static int narrowPhaseHelpers();
  static void SetNarrowPhaseHelpers(int helpers);

  // Pushes transform changes into the world now instead of at the next step.
  static void SyncTransforms();
  // The active scene's world, or null when none has been created.
  static PhysicsWorld* World();
};

}  // namespace eng
