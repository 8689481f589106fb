/*
 * Passes plain actions straight to the engine's main-thread queue and wraps routine factories so
 * that the routine is created only there.
 */
#include "ads/MainThreadDispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace tt {

void MainThreadDispatcher::Enqueue(std::function<void()> action) { eng::MainThread::Post(std::move(action)); }

void MainThreadDispatcher::EnqueueRoutine(std::function<eng::Routine()> routine) {
  eng::MainThread::Post([routine = std::move(routine)] {
    // Looked up when the item runs, not when it is enqueued.
    if (auto* d = I()) {
      d->StartRoutine(routine());
      return;
    }
    eng::Log::Warning("MainThreadDispatcher: no dispatcher in the scene, routine dropped");
  });
}

}  // namespace tt
