// What the engine's platform variants (Name.desktop.cpp, Name.web.cpp) promise alike: these
// tests run on the desktop and, compiled to wasm, under node against the web's variants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/FloatChars.h"
#include "engine/core/Heap.h"
#include "engine/core/MainThread.h"
#include "engine/core/Workers.h"

namespace eng {
namespace {

// The lambdas hold runs and postedBack by reference, so both must have run before the test
// returns; the empty queue checked last shows nothing is left over.
TEST(PlatformVariants, StartedWorkRunsOnceAndPostsBackWithOrWithoutThreads) {
  int runs = 0;
  bool postedBack = false;
  std::thread t = Workers::Start([&] {
    ++runs;
    MainThread::Post([&] { postedBack = true; });
  });
  // With threads the work runs on its own; without, it waits for the main loop's next drain.
  EXPECT_EQ(t.joinable(), Workers::ThreadsAvailable());
  // The join lets the plain int be read without a race and makes sure the post is queued before
  // the drains.
  if (t.joinable()) t.join();
  if (!Workers::ThreadsAvailable()) EXPECT_EQ(runs, 0);
  // Without threads the first drain runs the work, which posts from inside that drain; the second
  // is there for a post that has to wait its turn. Either way runs ends at 1.
  MainThread::Drain();
  MainThread::Drain();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(postedBack);
  EXPECT_EQ(MainThread::pending(), 0u);
}

TEST(PlatformVariants, HeapFigureFollowsWhatIsHeld) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
#endif
  constexpr size_t kBlock = 4u << 20;
  const size_t before = HeapBytesInUse();
  char* block = static_cast<char*>(std::malloc(kBlock));
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  const size_t held = HeapBytesInUse();
  std::free(block);
  EXPECT_GE(held, before + kBlock);
  // Written as sums because the figures are unsigned and a difference could wrap. The figure must
  // fall by at least 4 MiB less 64 KiB: 4194304 - 65536 = 4128768 bytes.
  EXPECT_LE(HeapBytesInUse() + kBlock, held + (64u << 10));
}

TEST(PlatformVariants, FloatTextReadsBackAndParsesAsWritten) {
  char buf[64];
  for (double v : {0.1, 1.0 / 3.0, -2.5, 1e-7, 123456789.0, 1e20, 0.0, -0.0, 5e-324,
                   std::numeric_limits<double>::max()}) {
    const auto r = ToChars(buf, buf + sizeof buf, v);
    ASSERT_EQ(r.ec, std::errc());
    // None of the inputs is 7, so a parse that writes nothing shows.
    double back = 7;
    const auto p = FromChars(buf, r.ptr, back);
    EXPECT_EQ(p.ptr, r.ptr) << std::string(buf, r.ptr);
    EXPECT_EQ(back, v) << std::string(buf, r.ptr);
    // -0.0 == 0.0 holds, so the comparison above would miss a lost minus sign.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << std::string(buf, r.ptr);
  }
  for (float v : {0.1f, 1.f / 3.f, -2.5f, 16777216.f, std::numeric_limits<float>::min()}) {
    const auto r = ToChars(buf, buf + sizeof buf, v);
    ASSERT_EQ(r.ec, std::errc());
    float back = 7;
    FromChars(buf, r.ptr, back);
    EXPECT_EQ(back, v) << std::string(buf, r.ptr);
  }
  // Shortest texts, as the settings and saves write them.
  const auto text = [&](double v) { return std::string(buf, ToChars(buf, buf + sizeof buf, v).ptr); };
  EXPECT_EQ(text(0.1), "0.1");
  EXPECT_EQ(text(-2.5), "-2.5");
  EXPECT_EQ(text(60), "60");

  // used counts the characters consumed: "2.5E-3x" stops at the x after 6, "0x10" reads just its
  // 0, and "1e400" is consumed whole though its value doesn't fit.
  struct Case {
    std::string_view text;
    double value;
    std::errc ec;
    size_t used;
  };
  for (const Case& c : {Case{"1.5", 1.5, {}, 3}, Case{"2.5E-3x", 0.0025, {}, 6}, Case{"-0.25", -0.25, {}, 5},
                        Case{"1e400", 7, std::errc::result_out_of_range, 5}, Case{"+1", 7, std::errc::invalid_argument, 0},
                        Case{" 1", 7, std::errc::invalid_argument, 0}, Case{"0x10", 0, {}, 1}}) {
    double v = 7;
    const auto r = FromChars(c.text.data(), c.text.data() + c.text.size(), v);
    EXPECT_EQ(r.ec, c.ec) << c.text;
    if (c.ec == std::errc()) EXPECT_EQ(v, c.value) << c.text;
    if (c.ec == std::errc() || c.ec == std::errc::result_out_of_range)
      EXPECT_EQ(static_cast<size_t>(r.ptr - c.text.data()), c.used) << c.text;
  }
}

}  // namespace
}  // namespace eng
