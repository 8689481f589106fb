// GoogleTest main: every test starts from a clean process state (class-wide state reset,
// log back on stderr) so tests can run in any order.
#include <gtest/gtest.h>

#include "engine/core/StaticState.h"

namespace {
class ResetEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { eng::StaticState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
  return RUN_ALL_TESTS();
}
