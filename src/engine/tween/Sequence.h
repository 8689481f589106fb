#pragma once
// Sequence: a handle to a timeline of tweens, intervals and callbacks, played as one tween
// (it has its own delay, loops, id, target, callbacks and time mode; its children's time mode
// is ignored). Build it on the frame it is created; once it has started playing, additions are
// refused with a warning.
//
//   eng::Sequence s = mgr.NewSequence();
//   s.Append(mgr.Scale(tr, 0.9f, 0.2f))      // 0.0 - 0.2
//    .Join(mgr.Move(tr, to, 0.2f))           // 0.0 - 0.2, with the scale
//    .AppendInterval(0.1f)                   // 0.2 - 0.3
//    .AppendCallback([] { Done(); })         // at 0.3
//    .Insert(0.05f, mgr.LocalRotate(tr, q, 0.1f));
//
// A child's delay shifts it within the sequence; infinite loops inside a sequence are played
// once. Children that are killed (by handle, target or id) or whose target dies are skipped,
// the rest of the sequence plays on. Sequences nest.
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(Tween t);
  // At the start time of the last tween or callback added (0 when there is none).
  Sequence& Join(Tween t);
  // At an absolute time (seconds); the timeline grows if the tween ends later.
  Sequence& Insert(float at, Tween t);
  Sequence& AppendInterval(float seconds);
  // Shifts everything already in the sequence later.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

  // The Tween settings, returning the sequence so building chains on.
  Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(loops, type)); }
  Sequence& SetId(const TweenId& id) { return Self(Tween::SetId(id)); }
  Sequence& SetTarget(const Object& target) { return Self(Tween::SetTarget(target)); }
  Sequence& SetTarget(const Transform& target) { return Self(Tween::SetTarget(target)); }
  Sequence& SetUnscaled(bool unscaled = true) { return Self(Tween::SetUnscaled(unscaled)); }
  Sequence& OnStart(std::function<void()> fn) { return Self(Tween::OnStart(std::move(fn))); }
  Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
  Sequence& OnStepComplete(std::function<void()> fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
  Sequence& OnComplete(std::function<void()> fn) { return Self(Tween::OnComplete(std::move(fn))); }
  Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

 private:
  friend class TweenManager;
  Sequence(uint32_t manager, uint32_t index, uint32_t generation) : Tween(manager, index, generation) {}
  Sequence& Self(Tween&) { return *this; }
};

}  // namespace eng
