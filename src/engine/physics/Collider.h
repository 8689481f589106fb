#pragma once
// Collider: the base of every collision shape component (BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, CompoundCollider). Attach one to a game object; with a
// RigidBody on the same object it moves under physics, without one it is static (walls,
// floor). The object's layer (GameObject::layer()) decides what it collides with and
// which queries see it.
//
//   auto& wall = scene.CreateGameObject("Wall");
//   wall.AddComponent<eng::BoxCollider>().SetSize({0.5f, 4, 20});
//   auto& pickup = go.AddComponent<eng::SphereCollider>();
//   pickup.SetIsTrigger(true);             // reports OnTriggerEnter, pushes nothing
//   pickup.SetEnabled(false);              // out of the world until enabled again
//
// Switching a collider on and off (enabled, trigger, its object's active flag) keeps its
// Bullet object alive and allocates nothing. The transform's lossyScale scales the shape.
// One collider per rigid body: the first collider on a RigidBody's object is its shape
// (describe several parts with a CompoundCollider); colliders on child objects are not
// merged into a parent's body. Contact callbacks go to every component of the object.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapePart.h"

namespace eng {

class RigidBody;
class PhysicsWorld;
class PhysicsBody;

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, local units (before scale).
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  // Contact material: friction coefficient (0..), bounciness (0..1).
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The rigid body this collider is the shape of, or null for a static collider.
  RigidBody* attachedRigidbody() const;
  // World-space centre of the shape (the body's centre of mass for a rigid body).
  glm::vec3 worldCenter() const;

  // How the shape is described to the world: parts, and whether they form a compound
  // (parts at their poses) or are one primitive at center().
  virtual void DescribeShape(std::vector<ShapePart>& parts, bool& compound) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Subclasses call this when a shape parameter changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  PhysicsWorld* world_ = nullptr;  // set while registered
  PhysicsBody* body_ = nullptr;    // owned by world_
  glm::vec3 center_{0.f};
  float friction_ = 0.6f;
  float bounciness_ = 0.f;
  bool isTrigger_ = false;
};

}  // namespace eng
