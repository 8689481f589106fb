#pragma once
// Routine: a C++20 coroutine that runs across frames, hosted on a component.
//
//   eng::Routine C_Blink(Light* l) {
//     co_await eng::Wait(0.5f);          // scaled seconds (stops while time scale is 0)
//     co_await eng::WaitRealtime(0.2f);  // unscaled seconds
//     co_await eng::NextFrame();
//     co_await eng::WaitUntil([&] { return l->ready; });
//     co_await C_Other();                // runs another routine to its end
//   }
//   component.StartRoutine(C_Blink(light));
//
// A routine runs synchronously up to its first wait when started. It is stopped (its frame
// destroyed, locals cleaned up) when its host is disabled or destroyed, or by StopRoutine.
// Waits resume in the routine stage of the frame, after component updates.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

class Routine {
 public:
  enum class WaitKind : uint8_t { None, NextFrame, Scaled, Unscaled, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                    // resume time for timed waits
    uint64_t frame = 0;                  // frame of the NextFrame request
    std::function<bool()> predicate;     // for WaitUntil
    std::coroutine_handle<promise_type> child;   // a nested routine being awaited
    std::coroutine_handle<promise_type> parent;  // set when this one is nested

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }

  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it as a child until it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  bool await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {
    if (h_ && h_.promise().parent) h_.promise().parent.promise().child = {};
  }

 private:
  Handle h_;
};

struct WaitAwaiter {
  Routine::WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

struct UntilAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = Routine::WaitKind::Until;
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float scaledSeconds) { return {Routine::WaitKind::Scaled, scaledSeconds}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::Unscaled, seconds}; }
inline WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0}; }
inline UntilAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

// Opaque id of a started routine, for StopRoutine.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace eng
