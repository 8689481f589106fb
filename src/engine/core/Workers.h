#pragma once
// Workers: where the owners of worker threads that outlive the call that started them
// (service start-up, remote values, web requests) say how to stop and join them. StopAll runs
// every owner's stop: the game calls it before it closes the save folder and returns from main,
// the test harness when a test's world is torn down and the test main after every test, so no
// worker outlives what it touches (the main-thread queue, the save folder, the log).
// Threads owned by an object (the ad network's, an event log's writer) are joined by that
// object and need no entry here.
//
//   namespace { const bool reg = eng::Workers::RegisterOwner([] { S().Join(); }); }
#include <functional>
#include <thread>

namespace eng {

class Workers {
 public:
  // Always returns true, so it can initialise a namespace-scope constant. stopAndJoin must
  // return only when none of the owner's threads runs any more; it may be called again later.
  static bool RegisterOwner(std::function<void()> stopAndJoin);
  // Main thread only.
  static void StopAll();

  // False where the platform has no threads (the web build: no shared memory without
  // cross-origin isolation). Owners then do their workers' work on the main thread.
  static bool ThreadsAvailable();
  // Runs `work` on a new thread and returns it; with no threads, queues it as main-loop work
  // (eng::MainThread, run at the next drain) and returns an empty, unjoinable thread. For
  // one-shot work whose results are posted back to the main thread anyway.
  static std::thread Start(std::function<void()> work);
};

}  // namespace eng
