#pragma once
// KilledMidway: runs `child` in a forked process, kills it with SIGKILL after a random delay
// of min..max microseconds, and reaps it: what a kill at a random moment leaves behind. The
// child must loop until killed; one that returns or exits on its own fails the check.
// Close the preferences store before: a connection must not cross fork().
//
//   ASSERT_TRUE(test::KilledMidway(rng, 300, 20000, [&] { for (;;) Buy(); }));
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace tt::test {

inline ::testing::AssertionResult KilledMidway(std::mt19937& rng, int minMicros, int maxMicros,
                                               const std::function<void()>& child) {
  const pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
  if (pid == 0) {
    child();
    _exit(5);  // a child that stopped by itself
  }
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(minMicros, maxMicros)(rng)));
  kill(pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "waitpid failed";
  if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "child ended on its own, status " << status;
  return ::testing::AssertionSuccess();
}

}  // namespace tt::test
