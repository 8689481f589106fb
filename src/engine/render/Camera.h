#pragma once
// Camera: the view the scene is drawn from, and the maths between the world and the screen.
// Looks along its transform's +z with +y up (the engine is left-handed, y up). All the
// projection maths works headless: sizes default to eng::Input::ScreenSize(), or pass one.
//
//   auto& cam = go.AddComponent<eng::Camera>();
//   cam.SetFieldOfView(40);                      // vertical, degrees
//   eng::Ray ray = cam.ScreenPointToRay(eng::Input::PointerPosition());
//   glm::vec3 s = cam.WorldToScreenPoint(p);     // pixels, and depth along the view axis
//
// Screen points are pixels with (0,0) at the top left and y down, as eng::Input reports
// them; viewport points are the same with both axes in 0..1. The z of a screen or viewport
// point is the distance in front of the camera along its view axis (world units), as
// returned by WorldToScreenPoint and taken by ScreenToWorldPoint. Orthographic size is half
// the visible height in world units. The transform's scale is ignored.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace eng {

class Camera : public Component {
 public:
  enum class Projection { Perspective, Orthographic };

  // The active scene's main camera (see Renderer::mainCamera), or null.
  static Camera* main();

  Projection projection() const { return projection_; }
  void SetProjection(Projection p) { projection_ = p; }
  bool orthographic() const { return projection_ == Projection::Orthographic; }
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  // Near is kept above 0 and far above near.
  void SetClipPlanes(float nearPlane, float farPlane);
  // Clear colour (sRGB, alpha unused).
  const glm::vec4& backgroundColor() const { return background_; }
  void SetBackgroundColor(const glm::vec4& c) { background_ = c; }

  // World to camera space (+z forward) and camera space to clip space (GL conventions).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 screenSize) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport, float aspect) const;
  // Starts on the near plane, unit direction.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const;
  Ray ViewportPointToRay(glm::vec2 viewport, float aspect) const;

  // Width over height of the current screen.
  static float ScreenAspect();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space point at a view depth for a viewport point (0..1, y down).
  glm::vec3 ViewportToCamera(glm::vec2 viewport, float depth, float aspect) const;

  Projection projection_ = Projection::Perspective;
  float fieldOfView_ = 60.f;
  float orthographicSize_ = 5.f;
  float near_ = 0.1f;
  float far_ = 100.f;
  glm::vec4 background_{0.55f, 0.78f, 0.95f, 1.f};
};

}  // namespace eng
