// The helper crew hands out every chunk of a round exactly once and returns only when all
// of them are done, round after round, whatever the helpers' timing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/HelperCrew.h"
#include "engine/core/Workers.h"

namespace eng {
namespace {

struct Tally {
  std::vector<std::atomic<int>> hits;
  std::atomic<int> late{0};  // a chunk run after its round had returned
  std::atomic<bool> open{false};
  explicit Tally(int n) : hits(static_cast<size_t>(n)) {}
  static void Body(void* self, int chunk) {
    auto& t = *static_cast<Tally*>(self);
    if (!t.open.load()) ++t.late;
    if (chunk % 7 == 0) std::this_thread::yield();  // uneven work
    ++t.hits[static_cast<size_t>(chunk)];
  }
};

TEST(HelperCrew, EveryChunkOnceAndAllDoneOnReturn) {
  for (int helpers : {0, 1, 3}) {
    HelperCrew crew(helpers);
    EXPECT_EQ(crew.helpers(), Workers::ThreadsAvailable() ? helpers : 0) << "no threads: the caller does it all";
    for (int round = 0; round < 300; ++round) {
      const int chunks = 1 + (round * 37) % 90;
      if (round % 3 == 0) crew.Wake();
      Tally t(chunks);
      t.open = true;
      crew.Run(chunks, &Tally::Body, &t);
      t.open = false;
      for (int c = 0; c < chunks; ++c) ASSERT_EQ(t.hits[static_cast<size_t>(c)].load(), 1) << helpers << " " << round;
      // Helpers still spinning must not pick anything up once the round is over.
      std::this_thread::yield();
      ASSERT_EQ(t.late.load(), 0);
    }
  }
}

}  // namespace
}  // namespace eng
