#pragma once
// RigidBody: makes the Collider on the same object move under physics. Dynamic bodies are
// moved by the world and write their pose to the transform after every fixed step;
// kinematic bodies follow their transform (or MovePosition/MoveRotation) and push dynamic
// ones without being pushed. A RigidBody without a Collider on its object is not simulated.
//
//   auto& rb = go.AddComponent<eng::RigidBody>();     // after or before the collider
//   rb.SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
//   rb.SetVelocity({0, 5, 0});
//   rb.SetIsKinematic(true); rb.SetDetectCollisions(false);   // "physics off", no allocation
//
// Units: metres, seconds, kilograms, radians. Drag is a rate (1/s): velocity decays as
// exp(-drag · t). Angular speed is capped at maxAngularVelocity (7 rad/s by default), so a
// wild spin request stays stable. A body leaving kinematic mode starts at rest.
// detectCollisions(false) takes the body out of contacts and out of queries.
// Disabling the component parks the body like deactivating its object.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class PhysicsWorld;
class PhysicsBody;

class RigidBody : public Component {
 public:
  static constexpr float kDefaultMaxAngularVelocity = 7.f;

  float mass() const { return mass_; }
  void SetMass(float kg);  // clamped to > 0
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radPerSecond);
  RigidbodyConstraints constraints() const { return constraints_; }
  // Freezing an axis also stops the motion along or about it.
  void SetConstraints(RigidbodyConstraints constraints);

  // m/s and rad/s, world space. Setting a velocity wakes the body.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  // World position of the body's centre (the collider centre) and its rotation.
  glm::vec3 position() const;
  glm::quat rotation() const;

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position` that falls off linearly to zero at `radius`; the upwards
  // modifier lifts the apparent source below the body, as for a blast on the ground.
  void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.f,
                         ForceMode mode = ForceMode::Force);

  // Moves the body at the next fixed step: a kinematic body travels there with matching
  // velocity (pushing what is in the way); a dynamic body is placed there.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Changed();  // settings changed: push them to the body
  PhysicsBody* body() const;
  PhysicsWorld* world() const;

  Collider* collider_ = nullptr;  // the collider whose body this is, set by the world
  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  // Held here until the body exists.
  glm::vec3 velocity_{0.f};
  glm::vec3 angularVelocity_{0.f};
};

}  // namespace eng
