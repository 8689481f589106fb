/*
 * Ties a collider's life cycle to its scene's PhysicsWorld. Enabling registers it if it has no
 * world yet; later enables and disables only refresh its state, and destruction unregisters it.
 * Setters store the value first and then tell the world, if there is one, so a collider set up
 * before registration just keeps its fields.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

GameObject& Collision::gameObject() const { return collider->gameObject(); }

Collider::~Collider() {
  // A collider deleted without OnDestroy (its scene's teardown already dropped the world)
  // has nothing left to unregister; one still registered tells its world.
  if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
  if (!world_) {
    scene().Service<PhysicsWorld>().Register(*this);
  } else {
    world_->RefreshState(*this);
  }
}

void Collider::OnDisable() {
  if (world_) world_->RefreshState(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->RefreshState(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = std::max(friction, 0.f);
  if (world_) world_->ApplyMaterial(*this);
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.f, 1.f);
  if (world_) world_->ApplyMaterial(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  // Before registration there is no body record, so a component lookup on the object answers
  // instead.
  return body_ ? body_->rigidbody : gameObject().GetComponent<RigidBody>();
}

glm::vec3 Collider::worldCenter() const {
  if (body_) {
    world_->Settle();
    return bt::V(body_->object->getWorldTransform().getOrigin());
  }
  const Transform& t = gameObject().transform();
  // The offset is scaled, then rotated, then moved: center (1, 0, 0) at scale 2, unrotated, on an
  // object at (5, 0, 0) gives (7, 0, 0).
  return t.position() + t.rotation() * (center_ * t.lossyScale());
}

void Collider::ShapeChanged() {
  if (world_) world_->RebuildShape(*this);
}

}  // namespace eng
