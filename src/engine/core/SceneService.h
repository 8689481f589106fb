#pragma once
// SceneService: an engine system that lives as long as its scene (physics world, tween
// manager, renderer, UI canvas, input, audio). The app calls each service's stage hooks in
// frame order; a service overrides only the stages it takes part in. Services are created
// on first use by Scene::Service<T>(), so a fresh scene (every test) starts them clean.
namespace eng {

class Scene;

class SceneService {
 public:
  virtual ~SceneService() = default;
  // Lower runs earlier within a stage.
  virtual int order() const { return 0; }

  // Window layer: turn platform events into Input feeds and lifecycle changes.
  virtual void PumpEvents() {}
  // After Input latched this frame's pointer: the UI takes first refusal here.
  virtual void PollInput() {}
  virtual void FixedStep(float /*dt*/) {}
  // The next frame's first fixed step, started on a helper thread so it runs while this
  // frame is laid out and drawn (true when one started). The loop joins it before the frame
  // ends; nothing but presentation runs in between.
  virtual bool StartOverlappedStep(float /*dt*/) { return false; }
  virtual void JoinOverlappedStep() {}
  // After every fixed step of this frame (physics callbacks are sent here).
  virtual void AfterPhysics() {}
  virtual void TweenStage() {}
  virtual void Layout() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // The scene is being torn down: drop references to objects before they are deleted.
  virtual void Shutdown() {}

 protected:
  friend class Scene;
  Scene* scene_ = nullptr;
};

}  // namespace eng
