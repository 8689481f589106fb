/*
 * Holds a body's settings as plain fields and passes them on to the Bullet body that the world
 * made for the linked collider. Setters store the value first, then call the world if there is
 * one, so a component with no registered collider still keeps its configuration. Reads and
 * velocity changes go through body(), which returns null without a link and otherwise waits for an
 * overlapped step to finish. Forces, unlike settings, are dropped when no simulated body exists.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Keeps NaN and infinity out of Bullet, where one bad component would spread into the pose and the
// contacts.
bool Usable(const glm::vec3& v, const GameObject& go, const char* what) {
  if (Finite(v)) return true;
  Log::Warning(Concat("physics: ignored a non-finite ", what, " on '", go.name(), "'"));
  return false;
}

}  // namespace

// Settle() must run before the pointer is handed out, because callers read and write Bullet state
// through it directly.
PhysicsBody* RigidBody::body() const {
  if (!collider_) return nullptr;
  if (collider_->world_) collider_->world_->Settle();
  return collider_->body_;
}
PhysicsWorld* RigidBody::world() const { return collider_ ? collider_->world_ : nullptr; }

void RigidBody::Awake() {
  // A collider already registered as static becomes this body's shape.
  Collider* c = gameObject().GetComponent<Collider>();
  // A null world_ means the collider is not registered, so it is tested before body_ is
  // dereferenced. The last two tests leave existing links alone.
  if (c && c->world_ && !collider_ && !c->body_->rigidbody) c->world_->RebuildBody(*c);
}

void RigidBody::OnEnable() {
  if (collider_ && collider_->world_) collider_->world_->RefreshState(*collider_);
}

void RigidBody::OnDisable() {
  if (collider_ && collider_->world_) collider_->world_->RefreshState(*collider_);
}

void RigidBody::OnDestroy() {
  // The collider and its world are copied to locals before Unregister, since the world maintains
  // these links and may change them during the call.
  Collider* c = collider_;
  if (!c || !c->world_) return;
  // Keep the collider in the world as a static one, unless it goes too.
  PhysicsWorld* w = c->world_;
  w->Unregister(*c);
  if (!c->destroyPending() && !gameObject().destroyPending()) w->Register(*c);
}

void RigidBody::Changed() {
  if (PhysicsWorld* w = world()) w->ApplyBodySettings(*this);
}

void RigidBody::SetMass(float kg) {
  // Zero or a negative mass becomes 1e-6 and a non-finite one keeps the old value, as Bullet
  // treats zero mass as a static body.
  mass_ = std::isfinite(kg) ? std::max(kg, 1e-6f) : mass_;
  Changed();
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (PhysicsWorld* w = world()) w->RefreshState(*collider_);
}

void RigidBody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  Changed();
}

void RigidBody::SetDetectCollisions(bool detect) {
  if (detect == detectCollisions_) return;
  detectCollisions_ = detect;
  if (PhysicsWorld* w = world()) w->RefreshState(*collider_);
}

void RigidBody::SetDrag(float perSecond) {
  // A negative rate would make the velocity grow instead of decay, so it becomes zero.
  drag_ = std::isfinite(perSecond) ? std::max(perSecond, 0.f) : drag_;
  Changed();
}

void RigidBody::SetAngularDrag(float perSecond) {
  angularDrag_ = std::isfinite(perSecond) ? std::max(perSecond, 0.f) : angularDrag_;
  Changed();
}

void RigidBody::SetMaxAngularVelocity(float radPerSecond) {
  if (std::isfinite(radPerSecond)) maxAngularVelocity_ = std::max(radPerSecond, 0.f);
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Without a body the constraints are only stored. With one, Changed() has to come before the
  // factors are read, so that they reflect the new constraints.
  if (btRigidBody* r = body() ? body()->rigid() : nullptr) {
    Changed();
    // Stop what the freeze forbids now, not only from the next step.
    r->setLinearVelocity(r->getLinearVelocity() * r->getLinearFactor());
    r->setAngularVelocity(r->getAngularVelocity() * r->getAngularFactor());
  }
}

glm::vec3 RigidBody::velocity() const {
  if (PhysicsBody* b = body()) return bt::V(b->rigid()->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
  if (!Usable(v, gameObject(), "velocity")) return;
  // The unfiltered value is kept in the field, while the body gets it with frozen axes multiplied
  // out.
  velocity_ = v;
  if (PhysicsBody* b = body()) {
    b->rigid()->setLinearVelocity(bt::V(v) * b->rigid()->getLinearFactor());
    // Bullet does not move a sleeping body, so a non-zero velocity has to wake it. A parked body
    // is left inactive.
    if (!b->parked && v != glm::vec3(0.f)) b->rigid()->activate(true);
  }
}

glm::vec3 RigidBody::angularVelocity() const {
  if (PhysicsBody* b = body()) return bt::V(b->rigid()->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
  if (!Usable(w, gameObject(), "angular velocity")) return;
  glm::vec3 capped = w;
  const float len = glm::length(w);
  // Scales the whole vector so that the spin axis is kept: with a cap of 7, a request of (0, 14,
  // 0) becomes (0, 7, 0).
  if (len > maxAngularVelocity_) capped = len > 0 ? w * (maxAngularVelocity_ / len) : w;
  angularVelocity_ = capped;
  if (PhysicsBody* b = body()) {
    b->rigid()->setAngularVelocity(bt::V(capped) * b->rigid()->getAngularFactor());
    if (!b->parked && capped != glm::vec3(0.f)) b->rigid()->activate(true);
  }
}

glm::vec3 RigidBody::position() const {
  if (PhysicsBody* b = body()) return bt::V(b->object->getWorldTransform().getOrigin());
  return transform().position();
}

glm::quat RigidBody::rotation() const {
  if (PhysicsBody* b = body()) return bt::Q(b->object->getWorldTransform().getRotation());
  return transform().rotation();
}

bool RigidBody::IsSleeping() const {
  PhysicsBody* b = body();
  return b && !b->parked && b->object->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  if (PhysicsBody* b = body(); b && !b->parked) b->object->activate(true);
}

void RigidBody::Sleep() {
  PhysicsBody* b = body();
  if (!b || b->parked) return;
  // Both velocities are cleared first so that the body does not resume its old motion when
  // something wakes it.
  b->rigid()->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid()->setAngularVelocity(btVector3(0, 0, 0));
  // The forced variant sets the state even where Bullet's ordinary setter would refuse to replace
  // the current one.
  b->object->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  PhysicsBody* b = body();
  if (!b || !b->simulated || !Usable(force, gameObject(), "force")) return;
  btRigidBody* r = b->rigid();
  switch (mode) {
    case ForceMode::Force: r->applyCentralForce(bt::V(force)); break;
    // Multiplying by mass cancels Bullet's division by it: 3 m/s² on a 2 kg body is applied as 6 N
    // and accelerates it by 3 again.
    case ForceMode::Acceleration: r->applyCentralForce(bt::V(force * mass_)); break;
    case ForceMode::Impulse: r->applyCentralImpulse(bt::V(force)); break;
    case ForceMode::VelocityChange: r->applyCentralImpulse(bt::V(force * mass_)); break;
  }
  r->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  PhysicsBody* b = body();
  if (!b || !b->simulated || !Usable(torque, gameObject(), "torque")) return;
  btRigidBody* r = b->rigid();
  // Mass-independent modes act through the inertia, as an angular acceleration would.
  const btVector3 t = bt::V(torque);
  const btMatrix3x3& basis = r->getWorldTransform().getBasis();
  // Bullet's local inertia is one value per body axis, so the torque is turned into the body
  // frame, scaled there and turned back. For an unrotated body with inertia (2, 4, 4), a request
  // of (0, 3, 0) becomes (0, 12, 0), which yields an angular acceleration of 3.
  const btVector3 scaled = basis * (r->getLocalInertia() * (basis.transpose() * t));
  switch (mode) {
    case ForceMode::Force: r->applyTorque(t); break;
    case ForceMode::Acceleration: r->applyTorque(scaled); break;
    case ForceMode::Impulse: r->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: r->applyTorqueImpulse(scaled); break;
  }
  r->activate(true);
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(origin)) return;
  const glm::vec3 centre = position();
  const glm::vec3 source = origin - glm::vec3(0.f, upwardsModifier, 0.f);
  glm::vec3 d = centre - source;
  const float dist = glm::length(d);
  if (radius > 0 && glm::length(centre - origin) > radius) return;
  // Range and falloff use the real origin, while the direction uses the lowered source. At
  // distance 4 with radius 10 the factor is 0.6; a radius of zero or less means full force at any
  // distance.
  const float falloff = radius > 0 ? 1.f - std::min(glm::length(centre - origin) / radius, 1.f) : 1.f;
  // A body sitting on the source has no direction to normalise, so it is pushed straight up.
  d = dist > 1e-6f ? d / dist : glm::vec3(0.f, 1.f, 0.f);
  AddForce(d * (force * falloff), mode);
}

void RigidBody::MovePosition(const glm::vec3& p) {
  if (PhysicsWorld* w = world(); w && Usable(p, gameObject(), "position")) w->MoveBody(*this, &p, nullptr);
}

void RigidBody::MoveRotation(const glm::quat& q) {
  if (PhysicsWorld* w = world()) w->MoveBody(*this, nullptr, &q);
}

}  // namespace eng
