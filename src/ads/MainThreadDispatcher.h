#pragma once
// MainThreadDispatcher: how the ad network's callbacks, raised on its own threads, reach
// game code. Any thread enqueues a plain action or a routine; on the main thread, at the
// next frame's main-thread stage, every queued item runs in the order enqueued (a routine
// is started there, hosted on the dispatcher's scene object).
//
//   tt::MainThreadDispatcher::Enqueue([w] { if (auto* a = w.get()) a->OnLoaded(); });
//   tt::MainThreadDispatcher::Enqueue([] { return C_Later(); });     // a routine factory
//
// The queue is the engine's main-thread queue (eng::MainThread): one lock-protected FIFO,
// taken while enqueuing and while the frame takes the batch. Keeping one queue means one
// lock and one drain point for every worker (services, web requests, the ad network).
// Items must not hold raw pointers to scene objects: capture WeakRefs and check them.
// A routine enqueued with no dispatcher in the scene is dropped with a warning.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace tt {

class MainThreadDispatcher : public eng::MonoSingleton<MainThreadDispatcher> {
 public:
  static void Enqueue(std::function<void()> action);
  static void EnqueueRoutine(std::function<eng::Routine()> routine);
};

}  // namespace tt
