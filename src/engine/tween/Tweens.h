#pragma once
// Tweens: the static facade game code uses. Every call goes to the tween manager of the
// active scene (eng::Scene::Active()), created on first use; with no active scene, creating
// calls return a null handle and control calls do nothing.
//
//   eng::Tweens::Kill(tr);
//   eng::Tweens::Move(tr, slot, 0.2f);
//   eng::Tweens::DelayedCall(0.2f, [this] { RemoveMatch(); }, true);
//   eng::Sequence s = eng::Tweens::NewSequence();
//
// For a specific scene (the loader scene while the game scene loads), use that scene's
// TweenManager directly; the operations and their meaning are the same (see TweenManager.h).
#include <functional>
#include <span>

#include "engine/tween/TweenManager.h"

namespace eng {

class Tweens {
 public:
  // The active scene's manager (made on first use), or null without an active scene.
  static TweenManager* Manager();

  template <class T>
  static Tween To(const Object& target, TweenGetter<T> get, TweenSetter<T> set, const T& end, float duration) {
    TweenManager* m = Manager();
    return m ? m->To<T>(target, get, set, end, duration) : Tween();
  }
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  static Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false, const TweenId& id = {});
  static Sequence NewSequence();

  static Tween Move(Transform& t, const glm::vec3& end, float duration);
  static Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
  static Tween Scale(Transform& t, const glm::vec3& end, float duration);
  static Tween Scale(Transform& t, float end, float duration);
  static Tween Rotate(Transform& t, const glm::quat& end, float duration);
  static Tween LocalRotate(Transform& t, const glm::quat& end, float duration);
  static Tween Rotate(Transform& t, const glm::vec3& endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, const glm::vec3& endDegrees, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.f);
  static Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                             float elasticity = 1.f);
  static Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.f);
  static Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                             float randomness = 90.f);
  static Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato = 10,
                             float randomness = 90.f);
  static Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                          float randomness = 90.f);
  static Tween Path(Transform& t, std::span<const glm::vec3> waypoints, float duration);
  static Tween LocalPath(Transform& t, std::span<const glm::vec3> waypoints, float duration);

  static int Kill(const Object& target, bool complete = false);
  static int Kill(const Transform& target, bool complete = false);
  static int Kill(const TweenId& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object& target);
  static int Complete(const Transform& target);
  static int Complete(const TweenId& id);
  static int Pause(const Object& target);
  static int Pause(const Transform& target);
  static int Pause(const TweenId& id);
  static int Play(const Object& target);
  static int Play(const Transform& target);
  static int Play(const TweenId& id);
  static bool IsTweening(const Object& target, bool onlyPlaying = false);
  static bool IsTweening(const Transform& target, bool onlyPlaying = false);
  static bool IsTweening(const TweenId& id, bool onlyPlaying = false);

 private:
  // The existing manager only: control calls never create one.
  static TweenManager* Existing();
};

}  // namespace eng
