#pragma once
// Renderer: the scene service that knows what there is to draw. MeshRenderer, Camera, Light
// and ParticleBurst components register themselves here while they are enabled and active,
// so drawing never searches the scene. Headless, nothing is attached and the Render stage
// does nothing; the window layer attaches a RenderBackend (the GL renderer) once a context
// exists, and detaches it before the context goes away.
//
//   eng::Camera* cam = eng::Renderer::MainCamera();      // null when the scene has none
//   scene.Service<eng::Renderer>().Attach(&glBackend);   // window layer only
//
// Registration order is kept (first camera registered wins as main camera unless one is
// tagged "MainCamera").
#include <cstddef>
#include <vector>

#include "engine/core/SceneService.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleBurst;
class Renderer;

// Draws one frame of a scene's registered components. Implemented by the GL renderer.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawScene(const Renderer& renderer) = 0;
};

class Renderer : public SceneService {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // After the UI's layout, before the window's own render (UI on top, present).
  int order() const override { return 900; }
  void Render() override;
  void Shutdown() override;

  void Attach(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }

  // The camera that draws the scene: the first enabled one tagged "MainCamera", else the
  // first enabled one; null when none.
  Camera* mainCamera() const;
  Light* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
  // The active scene's main camera (null without a scene or camera).
  static Camera* MainCamera();

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
  const std::vector<ParticleBurst*>& particleBursts() const { return bursts_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Component registration (OnEnable / OnDisable of the components).
  void Add(MeshRenderer& r) { AddTo(meshes_, &r); }
  void Remove(MeshRenderer& r) { RemoveFrom(meshes_, &r); }
  void Add(Camera& c) { AddTo(cameras_, &c); }
  void Remove(Camera& c) { RemoveFrom(cameras_, &c); }
  void Add(Light& l) { AddTo(lights_, &l); }
  void Remove(Light& l) { RemoveFrom(lights_, &l); }
  void Add(ParticleBurst& b) { AddTo(bursts_, &b); }
  void Remove(ParticleBurst& b) { RemoveFrom(bursts_, &b); }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    for (T* x : list)
      if (x == item) return;
    list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  RenderBackend* backend_ = nullptr;
  std::vector<MeshRenderer*> meshes_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleBurst*> bursts_;
};

}  // namespace eng
