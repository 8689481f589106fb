#pragma once
// Tween: a light handle (manager serial, record index, generation) to one running tween,
// sequence or delayed call. Copy it freely and keep it across frames: once the tween has ended
// (completed, killed, or its target destroyed) the record's generation moves on, the handle
// reads as inactive and every call on it does nothing.
//
//   eng::Tween t = mgr.Move(tr, {0, 1, 0}, 0.2f).SetEase(eng::Ease::InBack).SetDelay(0.1f)
//                     .OnComplete([this] { Arrived(); });
//   if (t.IsActive()) t.Kill();
//
// Settings (ease, delay, loops, id, target, unscaled, relative, From) are meant to be made on
// the frame the tween is created; the tween first moves in the next tween stage and reads its
// start value then. Changing duration-like settings after it was put in a sequence has no
// effect on the sequence's timeline.
//
// Callbacks run on the main thread inside the tween stage (or inside Kill/Complete for
// OnComplete/OnKill). They may kill or create tweens. A tween whose target dies ends quietly:
// no callback runs. Do not replace a callback from inside that same callback.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenId.h"

namespace eng {

class Object;
class Transform;
class TweenManager;

// Restart: every loop runs start to end. Yoyo: odd loops run back from end to start.
// Incremental: each loop continues from where the last ended (start + k × change).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween() = default;

  // Alive: not yet completed, killed or ended by its target's death (paused tweens are alive).
  bool IsActive() const;
  bool IsPlaying() const;  // alive and not paused
  // Seconds of one loop; with includeLoops, delay excluded, all loops (-1 for infinite).
  float Duration(bool includeLoops = false) const;
  // Seconds played since the start (delay excluded), all loops included.
  float Elapsed() const;
  int CompletedLoops() const;

  Tween& SetEase(Ease ease, float param = -1.f, float period = 0.f);
  Tween& SetDelay(float seconds);
  // loops -1 repeats forever; 0 is taken as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(const TweenId& id);
  // Ties the tween to an object's life (a GameObject, a Component; a Transform maps to its
  // GameObject): the tween ends quietly when it is destroyed, and Kill(target) reaches it.
  Tween& SetTarget(const Object& target);
  Tween& SetTarget(const Transform& target);
  // true: runs on unscaled time (time scale 0 does not freeze it).
  Tween& SetUnscaled(bool unscaled = true);
  // The end value is an offset from the start value (quaternions: start × end; Euler
  // rotations: degrees added).
  Tween& SetRelative(bool relative = true);
  // Runs from the given end value back to the current value; the target jumps there now.
  Tween& From();
  // Runs from this value to the end value; the target jumps there now. The type must match
  // the tween's, except that a number fits a vec2/vec3 tween on every axis; a mismatch is
  // logged and ignored.
  Tween& From(float value);
  Tween& From(const glm::vec2& value);
  Tween& From(const glm::vec3& value);
  Tween& From(const glm::vec4& value);
  Tween& From(const glm::quat& value);

  Tween& OnStart(std::function<void()> fn);         // after the delay, before the first update
  Tween& OnUpdate(std::function<void()> fn);        // every update
  Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
  Tween& OnComplete(std::function<void()> fn);      // at the end of the last loop
  Tween& OnKill(std::function<void()> fn);          // when it ends by completion or Kill

  // complete: jump to the end first (OnComplete runs). An infinite loop completes its current
  // loop.
  void Kill(bool complete = false);
  void Complete();
  // Top-level tweens and sequences only: a tween inside a sequence follows the sequence.
  void Pause();
  void Play();

  bool operator==(const Tween& o) const = default;

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(uint32_t manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  TweenManager* Manager() const;
  // Runs fn on the live record, if any.
  template <class Fn>
  Tween& Edit(Fn&& fn);

  uint32_t manager_ = 0;  // 0: the null handle
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace eng
