/*
 * Collects calls from different threads under a mutex and runs them on whichever thread calls
 * Drain.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/StaticState.h"

namespace eng {
namespace {
struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> items;
};
Queue& Q() {
  static Queue q;
  return q;
}
const bool registered = StaticState::Register([] { MainThread::Clear(); });
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  (void)registered;
  std::lock_guard lock(Q().mutex);
  Q().items.push_back(std::move(fn));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Q().mutex);
    // Swapping the list out lets the calls run without the lock. A call may therefore Post again
    // without deadlock, and what it posts waits for the next Drain.
    batch.swap(Q().items);
  }
  for (auto& fn : batch) fn();
}

size_t MainThread::pending() {
  std::lock_guard lock(Q().mutex);
  return Q().items.size();
}

void MainThread::Clear() {
  std::lock_guard lock(Q().mutex);
  Q().items.clear();
}

}  // namespace eng
