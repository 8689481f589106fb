#pragma once
// HelperCrew: a few helper threads that share short bursts of work with the thread that
// asks. Run(chunks, body) calls body(0..chunks-1), each index once, on the helpers and on
// the caller, and returns when every call has returned. Made for work that comes in bursts
// a frame apart (the physics narrow phase): a helper spins while work is due (after Wake or
// a round), then sleeps until the next signal.
//
// The owner joins the helpers in its destructor. With no threads (the web build) or no
// helpers asked for, Run does all the work on the caller. One caller at a time.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace eng {

class HelperCrew {
 public:
  using Body = void (*)(void* context, int chunk);

  explicit HelperCrew(int helpers);
  ~HelperCrew();
  HelperCrew(const HelperCrew&) = delete;
  HelperCrew& operator=(const HelperCrew&) = delete;

  int helpers() const { return static_cast<int>(threads_.size()); }
  // Gets sleeping helpers going ahead of a Run expected soon (waking one takes longer
  // than a short burst of work); they spin a while, then sleep again.
  void Wake();
  void Run(int chunks, Body body, void* context);

 private:
  // The claim word: the round's number, its chunk count and the next chunk to hand out,
  // so a helper's claim names its round and a late helper can never take a chunk of
  // another round for this one.
  static constexpr int kIndexBits = 20;
  static constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;
  struct Round {
    Body body = nullptr;
    void* context = nullptr;
    std::atomic<int> done{0};
  };

  void Helper();
  // Claims and runs chunks of the round in the claim word until it has none left; false
  // when there was none to take.
  bool Work();
  void Signal();

  std::vector<std::thread> threads_;
  std::atomic<uint64_t> claim_{0};
  uint32_t round_ = 0;                // the caller's own count
  std::atomic<uint32_t> signal_{0};  // bumped by Wake and Run; sleeping helpers wait on it
  std::atomic<bool> stop_{false};
  Round rounds_[2];  // a round's record is reused two rounds later, when nothing holds it
};

}  // namespace eng
