#pragma once
// PhysicsWorld: the scene service that owns the Bullet world. Colliders register
// themselves when first enabled; the app's fixed-step stage calls FixedStep(1/60 s) and,
// after the frame's last step, AfterPhysics sends the contact and trigger callbacks
// (enter, stay, exit) to components, in a fixed order.
//
// A step may also run on a helper thread while the frame is drawn (StartOverlappedStep):
// only Bullet's state moves there, and every entry point waits for it first.
//
// Each step: settings (gravity, layer matrix) → poses the game changed on transforms
// (teleports, kinematic motion, scale) → one Bullet step of exactly dt → dynamic poses
// written back to transforms. Same registrations and same steps give the same result
// bit for bit: there is no wall clock and no unordered container in the loop.
//
// Game code talks to physics through RigidBody, the colliders and eng::Physics; this
// header is for the engine (the app loop, tests, benchmarks).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/core/SceneService.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class RigidBody;
class PhysicsBody;
class ShapeCache;

class PhysicsWorld : public SceneService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  int order() const override { return -100; }
  void FixedStep(float dt) override;
  bool StartOverlappedStep(float dt) override;
  void JoinOverlappedStep() override;
  void AfterPhysics() override;
  void Shutdown() override;

  // Pushes poses changed on transforms into the world (queries do this first).
  void SyncTransforms();

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool queryTriggers);
  void RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, uint32_t layerMask,
                  bool queryTriggers);
  bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                  bool queryTriggers);
  void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                     bool queryTriggers);

  size_t bodyCount() const;
  size_t sleepingBodyCount() const;
  size_t shapeCount() const;
  uint64_t stepCount() const;
  // Steps whose narrow phase was shared with helper threads (Physics::narrowPhaseHelpers).
  uint64_t sharedNarrowPhaseSteps() const;
  // Finishes a step running on the helper thread, if one is (every entry point here and
  // RigidBody's do this first, so nothing meets the world mid-step).
  void Settle() const;

  // Called by the components.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void RefreshState(Collider& collider);   // enabled, trigger, kinematic, detect, gravity...
  void RebuildShape(Collider& collider);   // a shape parameter changed
  void RebuildBody(Collider& collider);    // a RigidBody came or went
  void ApplyMaterial(Collider& collider);
  void ApplyBodySettings(RigidBody& body);  // mass, drag, constraints
  void MoveBody(RigidBody& body, const glm::vec3* position, const glm::quat* rotation);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
