#pragma once
// MainThread: the queue through which work finished on other threads (service start-up,
// web requests, the ad network) reaches game code. Post from any thread; the app runs the
// queued calls on the main thread at one known point of the frame, right after input.
#include <functional>

namespace eng {

class MainThread {
 public:
  static void Post(std::function<void()> fn);
  // Runs everything queued so far, in order. Called by App each frame.
  static void Drain();
  static size_t pending();
  // Drops queued calls (test harness).
  static void Clear();
};

}  // namespace eng
