#pragma once
// Component: behaviour attached to a game object. Override the lifecycle hooks you need:
//
//   Awake      once, when the object is first active in the hierarchy (even if disabled)
//   OnEnable   each time the component becomes enabled and its object active
//   Start      once, before the first Update (at the start of the next update stage)
//   Update, LateUpdate   every frame while enabled and active
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  once, at the end of the frame the component or its object was destroyed
//
// Physics and lifecycle callbacks arrive at fixed points of the frame (see App).
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Routines hosted here stop when this component is disabled or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Physics callbacks (sent by the physics world after each step).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // App lifecycle: paused true when the app goes to the background.
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  void GoLive();
  void GoDead();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;        // enabled and active: in the scene's update list
  bool destroyed_ = false;   // OnDestroy has run
  int liveIndex_ = -1;       // slot in the scene's live list, -1 when not there
  int startIndex_ = -1;      // slot in the scene's pending-Start list
};

}  // namespace eng
