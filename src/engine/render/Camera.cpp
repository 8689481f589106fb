/*
 * Converts points between world, viewport and screen pixels, and builds the view and projection
 * matrices. The screen functions scale by the screen size and hand over to the viewport ones,
 * which go through camera space using the transform's position and rotation. Overloads without a
 * size or aspect read the current screen size on each call. The point functions work out the
 * projection by hand instead of using projectionMatrix, so a change to one needs the same change
 * in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
glm::vec2 ScreenSizeNow() {
  const glm::ivec2 s = Input::ScreenSize();
  // A 0 x 0 screen counts as 1 x 1, which keeps the aspect and the divisions by size finite.
  return {std::max(1, s.x), std::max(1, s.y)};
}
float AspectOf(glm::vec2 size) { return size.y > 0 ? size.x / size.y : 1.f; }
}  // namespace

Camera* Camera::main() { return Renderer::MainCamera(); }

void Camera::OnEnable() { scene().Service<Renderer>().Add(*this); }
void Camera::OnDisable() {
  if (auto* r = scene().FindService<Renderer>()) r->Remove(*this);
}

void Camera::SetFieldOfView(float degrees) {
  // NaN would pass through clamp, hence the finite test. The range keeps the tangent of the half
  // angle positive and finite: 179 degrees gives about 115.
  if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 1.f, 179.f);
}
void Camera::SetOrthographicSize(float halfHeight) {
  if (std::isfinite(halfHeight) && halfHeight > 1e-4f) orthographicSize_ = halfHeight;
}
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  if (!std::isfinite(nearPlane) || !std::isfinite(farPlane)) return;
  near_ = std::max(nearPlane, 1e-4f);
  // Measured from the near_ just stored: planes given as 5 and 2 become 5 and 5.001.
  far_ = std::max(farPlane, near_ + 1e-3f);
}

float Camera::ScreenAspect() { return AspectOf(ScreenSizeNow()); }

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Leaving out the scale keeps camera-space depth in world units.
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (orthographic())
    return glm::orthoLH_NO(-orthographicSize_ * aspect, orthographicSize_ * aspect, -orthographicSize_,
                           orthographicSize_, near_, far_);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

glm::vec3 Camera::ViewportToCamera(glm::vec2 v, float depth, float aspect) const {
  // Viewport y runs down but camera y runs up, hence the flip: (0.5, 0) gives nx 0 and ny 1, the
  // middle of the top edge.
  const float nx = v.x * 2.f - 1.f, ny = 1.f - v.y * 2.f;
  if (orthographic()) return {nx * orthographicSize_ * aspect, ny * orthographicSize_, depth};
  const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // Offsets grow with depth: at 90 degrees t is 1, so with aspect 2 the right edge at depth 10 is
  // x = 20.
  return {nx * t * aspect * depth, ny * t * depth, depth};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
  const glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.f));
  float nx, ny;
  if (orthographic()) {
    nx = c.x / (orthographicSize_ * aspect);
    ny = c.y / orthographicSize_;
  } else {
    const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // A point level with the camera has no projection; keep it finite and far off-screen.
    const float z = std::abs(c.z) > 1e-6f ? c.z : 1e-6f;
    nx = c.x / (t * aspect * z);
    ny = c.y / (t * z);
  }
  // The returned z is signed. Behind a perspective camera the divide by a negative z mirrors x and
  // y, so check z before using them.
  return {nx * 0.5f + 0.5f, 0.5f - ny * 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v, float aspect) const {
  const glm::vec3 c = ViewportToCamera({v.x, v.y}, v.z, aspect);
  const Transform& t = transform();
  return t.position() + t.rotation() * c;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  return WorldToViewportPoint(world, ScreenAspect());
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  return ViewportToWorldPoint(viewport, ScreenAspect());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const {
  const glm::vec3 v = WorldToViewportPoint(world, AspectOf(size));
  return {v.x * size.x, v.y * size.y, v.z};
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, ScreenSizeNow()); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s, glm::vec2 size) const {
  return ViewportToWorldPoint({s.x / size.x, s.y / size.y, s.z}, AspectOf(size));
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const { return ScreenToWorldPoint(s, ScreenSizeNow()); }

Ray Camera::ViewportPointToRay(glm::vec2 v, float aspect) const {
  const glm::vec3 a = ViewportToWorldPoint({v.x, v.y, near_}, aspect);
  Ray ray;
  ray.origin = a;
  if (orthographic()) {
    ray.direction = transform().forward();
  } else {
    // A second point one unit deeper on the same line of sight gives the direction; orthographic
    // rays are parallel, so there the viewport point moves only the origin.
    const glm::vec3 b = ViewportToWorldPoint({v.x, v.y, near_ + 1.f}, aspect);
    ray.direction = glm::normalize(b - a);
  }
  return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 s, glm::vec2 size) const {
  return ViewportPointToRay({s.x / size.x, s.y / size.y}, AspectOf(size));
}
Ray Camera::ScreenPointToRay(glm::vec2 s) const { return ScreenPointToRay(s, ScreenSizeNow()); }

}  // namespace eng
