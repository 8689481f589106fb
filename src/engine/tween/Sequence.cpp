/*
 * Forwards every builder call to the TweenManager that holds the timeline and returns the
 * sequence, so calls chain. When that manager is gone, a call does nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace eng {

Sequence& Sequence::Append(Tween t) {
  if (TweenManager* m = Manager()) m->SequenceAdd(*this, 0.0, t, true);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  // lastStart is where the last tween or callback was placed, leaving out its own delay: after a
  // tween with a 0.1 s delay is appended at 0, Join places at 0, not 0.1.
  if (TweenManager* m = Manager())
    if (TweenManager::Record* r = m->Lookup(index_, generation_)) m->SequenceAdd(*this, r->lastStart, t, false);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
  if (TweenManager* m = Manager()) m->SequenceAdd(*this, at, t, false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenManager* m = Manager()) m->SequenceShift(*this, seconds, false);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (TweenManager* m = Manager()) m->SequenceShift(*this, seconds, true);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (TweenManager* m = Manager()) m->SequenceAddCallback(*this, 0.0, std::move(fn), true);
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (TweenManager* m = Manager()) m->SequenceAddCallback(*this, at, std::move(fn), false);
  return *this;
}

}  // namespace eng
