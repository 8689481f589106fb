#include "engine/core/Routine.h"

#include "engine/core/Clock.h"

namespace eng {

bool Routine::await_suspend(Handle parent) noexcept {
  parent.promise().child = h_;
  h_.promise().parent = parent;
  // The child runs at once up to its first wait; the scheduler then waits on the child.
  // A child that ends without waiting lets the parent go straight on.
  h_.resume();
  return !h_.done();
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  const Clock& clock = Time::Main();
  p.wait = kind;
  p.frame = clock.frameCount();
  if (kind == Routine::WaitKind::Scaled) p.until = clock.timeAsDouble() + seconds;
  if (kind == Routine::WaitKind::Unscaled) p.until = clock.unscaledTimeAsDouble() + seconds;
}

}  // namespace eng
