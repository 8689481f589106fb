/*
 * Passes the Render stage on to the attached backend, if there is one, and picks the camera to
 * draw with.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace eng {

void Renderer::Render() {
  if (backend_) backend_->DrawScene(*this);
}

// Drops pointers only; the backend and the components are not deleted here.
void Renderer::Shutdown() {
  backend_ = nullptr;
  meshes_.clear();
  cameras_.clear();
  lights_.clear();
  bursts_.clear();
}

Camera* Renderer::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->gameObject().CompareTag(kMainCameraTag)) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

Camera* Renderer::MainCamera() {
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  const Renderer* r = scene->FindService<Renderer>();
  return r ? r->mainCamera() : nullptr;
}

}  // namespace eng
