// No threads on the web: one-shot work runs as main-loop work.
#include "engine/core/MainThread.h"
#include "engine/core/Workers.h"

namespace eng {

bool Workers::ThreadsAvailable() { return false; }

std::thread Workers::Start(std::function<void()> work) {
  MainThread::Post(std::move(work));
  return {};
}

}  // namespace eng
