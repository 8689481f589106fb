/*
 * Moves a component in and out of the live state as its enabled flag changes. SetEnabled does this
 * only while the object is active; otherwise it just stores the flag, which GameObject reads on
 * activation. GoLive and GoDead keep the scene's registration in step with live_.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (destroyPending() || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Awake may itself have disabled this component or already brought it live, so both flags are
    // read again.
    if (!live_ && enabled_) GoLive();
  } else if (live_) {
    GoDead();
  }
}

void Component::GoLive() {
  live_ = true;
  scene().RegisterLive(*this);
  OnEnable();
}

void Component::GoDead() {
  live_ = false;
  scene().UnregisterLive(*this);
  scene().StopRoutinesOf(*this);
  OnDisable();
}

RoutineId Component::StartRoutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopRoutinesOf(*this); }

}  // namespace eng
