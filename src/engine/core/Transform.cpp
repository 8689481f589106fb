/*
 * Stores only the local pose and derives world values by recursing up the parent chain, so a moved
 * parent needs no update of its children. World setters convert their input back into the parent's
 * space before storing it. Each link is held twice, as the child's parent_ and as an entry in the
 * parent's children_ or the scene's root list, and the two must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Strings.h"

namespace eng {

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;  // z applied first, then x, then y
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  // For y * x * z order this matrix entry is -sin(x). Rounding can push it slightly past 1, where
  // asin would give NaN, hence the clamp.
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything in y
    // Within about 0.26 degrees of x = ±90, y and z turn about the same axis, so only their
    // combination can be recovered.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  // Brings angles into 0 to 360: -90 becomes 270, while -0.0001 becomes 359.9999 and then reads as
  // 0.
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.f);
    if (deg < 0) deg += 360.f;
    return deg >= 359.9995f ? 0.f : deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

size_t Transform::siblingCount() const {
  return parent_ ? parent_->children_.size() : owner_->scene().roots().size();
}

// An object missing from its list also gives 0, the same as a first sibling.
int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->scene().roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts positions after this entry has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Out-of-range values are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_->scene().rootsMutable();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

// Leaves the transform in neither a child list nor the root list, so the caller must insert it
// again. The list is chosen through parent_, which is therefore cleared last.
void Transform::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : owner_->scene().rootsMutable();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Taken before the move, because the new parent chain can change whether the object is active.
  const bool wasActive = owner_->activeInHierarchy();
  glm::vec3 wp{}, ws{};
  glm::quat wr{};
  // The world pose comes from the old parent chain, so it has to be read before detaching.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  DetachFromParent();
  parent_ = parent;
  (parent ? parent->children_ : owner_->scene().rootsMutable()).push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1);
    // World scale 2 under a parent of scale 4 gives local 0.5. An axis on which the parent's scale
    // is 0 gets 0 instead of a division by zero.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
  }
  owner_->OnHierarchyActiveMaybeChanged(wasActive);
}

// Descends one level per name and takes the first match without backtracking: with two children
// called "Panel", only the first is searched for "Play". Empty segments are skipped, so an empty
// path returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  for (std::string_view name : Split(path, '/')) {
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->owner_->name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on the walk
// to reject cycles.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation_ = EulerToQuat(d); }

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Read right to left: scale, then rotate, then translate, the same order as TransformPoint.
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  glm::vec3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse, from the outermost ancestor inwards: subtract position,
// unrotate, divide by scale. A zero-scale axis has no inverse and yields 0.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
          localScale_.z != 0 ? v.z / localScale_.z : 0};
}

void Transform::Rotate(const glm::vec3& degrees) {
  // Multiplying on the right turns about the local axes; on the left it would turn about the
  // parent's. Normalizing stops rounding drift from building up over repeated calls.
  localRotation_ = glm::normalize(localRotation_ * EulerToQuat(degrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at practically the same position gives no direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // With dir within about 0.8 degrees of the up line, their cross product nearly vanishes and the
  // basis is undefined. Looking straight up or down with the default up therefore uses +z.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace eng
