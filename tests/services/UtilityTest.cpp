// The current time in seconds.
#include <gtest/gtest.h>

#include "services/DeviceClock.h"
#include "services/Utility.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

// Freezes the device clock and checks the getters that read it. Seconds count from 1 January of
// year 1, so one day and one second later gives 86400 + 1 = 86401.
TEST(UtilityTest, CurrentTimeFollowsTheDeviceClock) {
  test::GameHarness h;
  DeviceClock::Freeze(DateTime::FromCivil(1, 1, 2, 0, 0, 1));
  EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeSecond(), 86401.0);
  EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeMillisecond(), 86'401'000.0);
  DeviceClock::Freeze(DateTime::FromCivil(2026, 2, 28, 18, 5));
  EXPECT_EQ(Utility::GetCurrentDate(), DateTime::FromCivil(2026, 2, 28));
  EXPECT_EQ(Utility::GetCurrentDate().dayOfYear(), 59);
}

}  // namespace
}  // namespace tt
