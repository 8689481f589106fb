// The countdown text and the current time in seconds.
#include <gtest/gtest.h>

#include "services/DeviceClock.h"
#include "services/Utility.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

TEST(UtilityTest, TimeFormatRoundsUpToWholeSeconds) {
  // 59.2 rounds up to 60 and carries into the minutes, and 3599.5 carries on into the hours; a
  // negative time shows as zero.
  const std::pair<float, const char*> cases[] = {
      {59.2f, "00:01:00"}, {0.f, "00:00:00"}, {0.01f, "00:00:01"}, {3599.5f, "01:00:00"},
      {3661.f, "01:01:01"}, {86399.f, "23:59:59"}, {-5.2f, "00:00:00"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(Utility::TimeFormat(seconds), text) << seconds;
}

TEST(UtilityTest, CurrentTimeFollowsTheDeviceClock) {
  test::GameHarness h;
  // One day and one second after the start of year 1: 86400 + 1 = 86401.
  DeviceClock::Freeze(DateTime::FromCivil(1, 1, 2, 0, 0, 1));
  EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeSecond(), 86401.0);
  EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeMillisecond(), 86'401'000.0);
  // Frozen at 18:05, yet the date must come back at midnight; day 59 is 31 + 28.
  DeviceClock::Freeze(DateTime::FromCivil(2026, 2, 28, 18, 5));
  EXPECT_EQ(Utility::GetCurrentDate(), DateTime::FromCivil(2026, 2, 28));
  EXPECT_EQ(Utility::GetCurrentDate().dayOfYear(), 59);
}

}  // namespace
}  // namespace tt
