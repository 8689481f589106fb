#pragma once
// StaticState: the list of class-wide state resets. Any class that keeps state beyond one
// scene (caches, counters, hook fields) puts it in a small struct with a Reset() and
// registers that reset here at static-init time; the test harness calls ResetAll() so
// every test starts from a clean process state.
//
//   namespace { const bool reg = eng::StaticState::Register([] { S().Reset(); }); }
#include <functional>

namespace eng {

class StaticState {
 public:
  // Always returns true, so it can initialise a namespace-scope constant.
  static bool Register(std::function<void()> reset);
  static void ResetAll();
};

}  // namespace eng
