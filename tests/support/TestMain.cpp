// GoogleTest main: every test starts from a clean process state (class-wide state reset,
// log back on stderr) so tests can run in any order, and every worker thread a test started
// is stopped and joined when it ends (none may outlive the statics it uses at exit).
#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/core/Workers.h"

namespace {
class ResetEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { eng::StaticState::ResetAll(); }
  void OnTestEnd(const ::testing::TestInfo&) override { eng::Workers::StopAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
  const int result = RUN_ALL_TESTS();
  eng::Workers::StopAll();
  return result;
}
