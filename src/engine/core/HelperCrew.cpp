#include "engine/core/HelperCrew.h"

#include <system_error>

#include "engine/core/Workers.h"

namespace eng {
namespace {

// Spins, in pauses (tens of nanoseconds each): after a signal a helper waits this long for
// work to turn up (Wake comes a little ahead of the round), and after work this long for
// more before it sleeps; the caller waits this long for the helpers' last chunks before it
// sleeps too.
constexpr int kWakeSpin = 6000;
constexpr int kAfterWorkSpin = 400;
constexpr int kCallerSpin = 20000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

HelperCrew::HelperCrew(int helpers) {
  if (!Workers::ThreadsAvailable()) return;
  for (int i = 0; i < helpers; ++i) {
    try {
      threads_.emplace_back([this] { Helper(); });
    } catch (const std::system_error&) {
      break;  // no thread to spare: fewer helpers
    }
  }
}

HelperCrew::~HelperCrew() {
  stop_.store(true, std::memory_order_release);
  Signal();
  for (std::thread& t : threads_) t.join();
}

void HelperCrew::Signal() {
  signal_.fetch_add(1, std::memory_order_acq_rel);
  signal_.notify_all();
}

void HelperCrew::Wake() {
  if (!threads_.empty()) Signal();
}

void HelperCrew::Run(int chunks, Body body, void* context) {
  if (chunks <= 0) return;
  if (threads_.empty() || chunks == 1 || static_cast<uint64_t>(chunks) > kIndexMask) {
    for (int i = 0; i < chunks; ++i) body(context, i);
    return;
  }
  const uint32_t r = ++round_;
  Round& round = rounds_[r & 1];
  round.body = body;
  round.context = context;
  round.done.store(0, std::memory_order_relaxed);
  claim_.store((static_cast<uint64_t>(r & 0xffffff) << (2 * kIndexBits)) |
                   (static_cast<uint64_t>(chunks) << kIndexBits),
               std::memory_order_release);
  Signal();
  Work();
  for (int spin = 0;; ++spin) {
    const int done = round.done.load(std::memory_order_acquire);
    if (done == chunks) break;
    if (spin < kCallerSpin)
      Pause();
    else
      round.done.wait(done, std::memory_order_acquire);
  }
}

bool HelperCrew::Work() {
  bool worked = false;
  for (;;) {
    // Look before claiming: idle helpers must not keep the claim word's line bouncing.
    const uint64_t seen = claim_.load(std::memory_order_acquire);
    if ((seen & kIndexMask) >= ((seen >> kIndexBits) & kIndexMask)) return worked;
    const uint64_t v = claim_.fetch_add(1, std::memory_order_acq_rel);
    const uint32_t r = static_cast<uint32_t>(v >> (2 * kIndexBits));
    const int chunks = static_cast<int>((v >> kIndexBits) & kIndexMask);
    const int index = static_cast<int>(v & kIndexMask);
    if (index >= chunks) return worked;
    // Nobody rewrites this round's record before all its chunks are done.
    Round& round = rounds_[r & 1];
    round.body(round.context, index);
    worked = true;
    if (round.done.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) round.done.notify_one();
  }
}

void HelperCrew::Helper() {
  uint32_t seen = 0;
  for (;;) {
    uint32_t s;
    while ((s = signal_.load(std::memory_order_acquire)) == seen) signal_.wait(seen, std::memory_order_acquire);
    seen = s;
    if (stop_.load(std::memory_order_acquire)) return;
    // Awake: work while there is work, give up after a spell with none.
    for (int idle = 0, limit = kWakeSpin; idle < limit;) {
      if (Work()) {
        idle = 0;
        limit = kAfterWorkSpin;
        continue;
      }
      if (stop_.load(std::memory_order_relaxed)) return;
      Pause();
      ++idle;
    }
    seen = signal_.load(std::memory_order_acquire);  // signals met while awake are spent
    Work();  // a round that came with the last of them
  }
}

}  // namespace eng
