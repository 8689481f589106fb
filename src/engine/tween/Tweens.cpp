/*
 * Forwards static tween calls to the TweenManager of whichever scene is active at the moment of
 * the call, and keeps no state of its own. Calls that start something get their manager through
 * Manager(), which may bring it into being; control and query calls go through Existing(), which
 * only looks. A null manager turns into a neutral result: an empty handle, 0 or false. Since the
 * scene is looked up anew for each call, a tween can be controlled from here only while the scene
 * it was started under is active.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Scene.h"

namespace eng {

// Looked up on every call and not cached, because the active scene can change and a stored pointer
// would still refer to the old scene's manager. Service returns a reference, so null here means
// just one thing: no active scene.
TweenManager* Tweens::Manager() {
  Scene* s = Scene::Active();
  return s ? &s->Service<TweenManager>() : nullptr;
}

// Null in two cases, no active scene or an active scene that has no manager yet, so callers need a
// single test for both.
TweenManager* Tweens::Existing() {
  Scene* s = Scene::Active();
  return s ? s->FindService<TweenManager>() : nullptr;
}

// Without an active scene onValue is destroyed along with the parameter and is not called even
// once, so callers can't count on it to set the final value.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenManager* m = Manager();
  return m ? m->Float(from, to, duration, std::move(onValue)) : Tween();
}
// Without an active scene fn is dropped, not run at once, so work that has to happen must not
// depend on this call alone.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaled, const TweenId& id) {
  TweenManager* m = Manager();
  return m ? m->DelayedCall(seconds, std::move(fn), unscaled, id) : Tween();
}
Sequence Tweens::NewSequence() {
  TweenManager* m = Manager();
  return m ? m->NewSequence() : Sequence();
}

// Nothing here checks that t belongs to the active scene. A transform from another scene is handed
// to the active scene's manager all the same.
Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration) {
  TweenManager* m = Manager();
  return m ? m->Move(t, end, duration) : Tween();
}
Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration) {
  TweenManager* m = Manager();
  return m ? m->LocalMove(t, end, duration) : Tween();
}
Tween Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
  TweenManager* m = Manager();
  return m ? m->Scale(t, end, duration) : Tween();
}
Tween Tweens::Scale(Transform& t, float end, float duration) {
  TweenManager* m = Manager();
  return m ? m->Scale(t, end, duration) : Tween();
}
Tween Tweens::Rotate(Transform& t, const glm::quat& end, float duration) {
  TweenManager* m = Manager();
  return m ? m->Rotate(t, end, duration) : Tween();
}
Tween Tweens::LocalRotate(Transform& t, const glm::quat& end, float duration) {
  TweenManager* m = Manager();
  return m ? m->LocalRotate(t, end, duration) : Tween();
}
// The type of the end value picks the overload: a vec3 is taken as degrees and carries a mode,
// while a quat goes to the overload without one.
Tween Tweens::Rotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  TweenManager* m = Manager();
  return m ? m->Rotate(t, endDegrees, duration, mode) : Tween();
}
Tween Tweens::LocalRotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode) {
  TweenManager* m = Manager();
  return m ? m->LocalRotate(t, endDegrees, duration, mode) : Tween();
}
Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  TweenManager* m = Manager();
  return m ? m->PunchPosition(t, punch, duration, vibrato, elasticity) : Tween();
}
Tween Tweens::PunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  TweenManager* m = Manager();
  return m ? m->PunchRotation(t, punch, duration, vibrato, elasticity) : Tween();
}
Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  TweenManager* m = Manager();
  return m ? m->PunchScale(t, punch, duration, vibrato, elasticity) : Tween();
}
// The shakes take duration before strength, the reverse of the punches above, so arguments can't
// be copied across from one to the other.
Tween Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness) {
  TweenManager* m = Manager();
  return m ? m->ShakePosition(t, duration, strength, vibrato, randomness) : Tween();
}
Tween Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness) {
  TweenManager* m = Manager();
  return m ? m->ShakeRotation(t, duration, strength, vibrato, randomness) : Tween();
}
Tween Tweens::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness) {
  TweenManager* m = Manager();
  return m ? m->ShakeScale(t, duration, strength, vibrato, randomness) : Tween();
}
// The span is a view that is passed on without a copy, so the waypoints must stay alive at least
// until this call returns.
Tween Tweens::Path(Transform& t, std::span<const glm::vec3> waypoints, float duration) {
  TweenManager* m = Manager();
  return m ? m->Path(t, waypoints, duration) : Tween();
}
Tween Tweens::LocalPath(Transform& t, std::span<const glm::vec3> waypoints, float duration) {
  TweenManager* m = Manager();
  return m ? m->LocalPath(t, waypoints, duration) : Tween();
}

// A result of 0 covers cases the caller can't tell apart: no active scene, no manager yet, or a
// manager that itself reported 0.
int Tweens::Kill(const Object& target, bool complete) {
  TweenManager* m = Existing();
  return m ? m->Kill(target, complete) : 0;
}
int Tweens::Kill(const Transform& target, bool complete) {
  TweenManager* m = Existing();
  return m ? m->Kill(target, complete) : 0;
}
int Tweens::Kill(const TweenId& id, bool complete) {
  TweenManager* m = Existing();
  return m ? m->Kill(id, complete) : 0;
}
// Reaches the active scene's manager only; tweens run by another scene's manager carry on.
int Tweens::KillAll(bool complete) {
  TweenManager* m = Existing();
  return m ? m->KillAll(complete) : 0;
}
int Tweens::Complete(const Object& target) {
  TweenManager* m = Existing();
  return m ? m->Complete(target) : 0;
}
int Tweens::Complete(const Transform& target) {
  TweenManager* m = Existing();
  return m ? m->Complete(target) : 0;
}
int Tweens::Complete(const TweenId& id) {
  TweenManager* m = Existing();
  return m ? m->Complete(id) : 0;
}
int Tweens::Pause(const Object& target) {
  TweenManager* m = Existing();
  return m ? m->Pause(target) : 0;
}
int Tweens::Pause(const Transform& target) {
  TweenManager* m = Existing();
  return m ? m->Pause(target) : 0;
}
int Tweens::Pause(const TweenId& id) {
  TweenManager* m = Existing();
  return m ? m->Pause(id) : 0;
}
// Resumes what Pause stopped only if the same scene is active for both calls, as each call looks
// up its own manager.
int Tweens::Play(const Object& target) {
  TweenManager* m = Existing();
  return m ? m->Play(target) : 0;
}
int Tweens::Play(const Transform& target) {
  TweenManager* m = Existing();
  return m ? m->Play(target) : 0;
}
int Tweens::Play(const TweenId& id) {
  TweenManager* m = Existing();
  return m ? m->Play(id) : 0;
}
// The null test comes first and short-circuits, so a missing manager reads as "not tweening".
bool Tweens::IsTweening(const Object& target, bool onlyPlaying) {
  TweenManager* m = Existing();
  return m && m->IsTweening(target, onlyPlaying);
}
bool Tweens::IsTweening(const Transform& target, bool onlyPlaying) {
  TweenManager* m = Existing();
  return m && m->IsTweening(target, onlyPlaying);
}
bool Tweens::IsTweening(const TweenId& id, bool onlyPlaying) {
  TweenManager* m = Existing();
  return m && m->IsTweening(id, onlyPlaying);
}

}  // namespace eng
