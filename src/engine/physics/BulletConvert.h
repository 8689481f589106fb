#pragma once
// Conversions between GLM and Bullet values. Internal to the physics module: only its
// sources include Bullet headers.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng::bt {

inline btVector3 V(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Q(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat Q(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace eng::bt
