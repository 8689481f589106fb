#pragma once
// Plain records and enumerations of the physics module: what a query returns, what a
// contact callback receives, per-axis freezes, force modes and layer masks.
//
//   eng::RaycastHit hit;
//   if (eng::Physics::Raycast(ray, hit, 20.f, eng::LayerMask::Of(9))) hit.collider->...;
//
//   void OnCollisionEnter(const eng::Collision& c) override {
//     if (c.gameObject().CompareTag("Wall")) ...;          // c.contacts: valid during the call
//   }
//
// These records hold raw pointers to components: read them inside the call or the frame
// they were returned in, never keep them across frames (use WeakRef for that).
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class RigidBody;
class GameObject;

// Bit masks over layers 0..31 (GameObject::layer()).
struct LayerMask {
  static constexpr uint32_t kAll = 0xFFFFFFFFu;
  static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

// Per-axis freezes of a rigid body, as bit flags. Position freezes are along world axes,
// rotation freezes about world axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// How AddForce / AddTorque read their argument.
enum class ForceMode {
  Force,           // newtons, spread over the next fixed step
  Acceleration,    // m/s², over the next fixed step, ignoring mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, ignoring mass
};

struct RaycastHit {
  glm::vec3 point{0.f};   // world space
  glm::vec3 normal{0.f};  // unit, world space, facing the caster
  float distance = 0;     // from the ray origin (or the sphere's start), metres
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null for a static collider
};

struct ContactPoint {
  glm::vec3 point{0.f};   // world space, on the other collider's surface
  glm::vec3 normal{0.f};  // unit, pointing from the other collider towards this one
  float separation = 0;   // metres; negative while penetrating
};

// One touching pair, seen from the collider that receives the callback.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidbody = nullptr;  // the other body, null when it is static
  std::span<const ContactPoint> contacts;  // valid only during the callback
  // Velocity of the other body relative to this one just before the step that produced
  // this contact (m/s): the closing speed of an impact, not the resting speed after it.
  glm::vec3 relativeVelocity{0.f};
  // Total impulse the solver applied to this body through these contacts (N·s).
  glm::vec3 impulse{0.f};

  GameObject& gameObject() const;
};

}  // namespace eng
