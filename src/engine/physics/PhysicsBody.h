#pragma once
// PhysicsBody: the world's record of one registered collider: its Bullet object (a
// btRigidBody when a RigidBody is attached, else a static btCollisionObject), the shared
// shape, and the state the world compares against each step. Internal to the physics
// module; owned by PhysicsWorld, never by components.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BulletConvert.h"

namespace eng {

class Collider;
class RigidBody;
class GameObject;

class PhysicsBody {
 public:
  btRigidBody* rigid() const { return rigidbody ? static_cast<btRigidBody*>(object.get()) : nullptr; }

  uint32_t id = 0;  // insertion number: orders callbacks and query ties
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null for a static collider
  GameObject* gameObject = nullptr;
  std::unique_ptr<btCollisionObject> object;
  std::shared_ptr<btCollisionShape> shape;

  glm::vec3 shapeScale{1.f};  // lossyScale the shape was built for
  // Transform pose as last read or written; a difference means game code moved it.
  glm::vec3 syncedPosition{0.f};
  glm::quat syncedRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 preStepVelocity{0.f};

  // Cached for the pair filter, refreshed by the world whenever they change.
  int layer = 0;
  bool collidable = false;  // takes part in contacts and queries
  bool simulated = false;   // integrated by the solver (dynamic and live)
  bool kinematic = false;
  bool trigger = false;
  bool parked = true;       // neither collidable nor simulated: Bullet leaves it alone

  bool hasMovePosition = false, hasMoveRotation = false;
  bool commanded = false;  // a move target was applied this step
  glm::vec3 movePosition{0.f};
  glm::quat moveRotation{1.f, 0.f, 0.f, 0.f};

  // A kinematic body's state after its last velocity save from an unmoved pose (the
  // world skips the next save while the body still holds exactly this).
  bool kinematicAtRest = false;
  btScalar restStep = 0;
  btTransform restPose;
  btVector3 restLinear, restAngular;
};

}  // namespace eng
