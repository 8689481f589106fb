// The shop's event clock and the play-time report's daily rule follow the device clock, as
// every other daily event does: a frozen or shifted clock moves them too.
#include <gtest/gtest.h>

#include "analytics/GameEventLog.h"
#include "engine/storage/Prefs.h"
#include "progression/StampEventClock.h"
#include "services/DeviceClock.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

TEST(DailyClockTest, ShopClockAndPlayTimeReportFollowTheDeviceClock) {
  test::GameHarness h;
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  DeviceClock::Freeze(DateTime::FromCivil(2026, 3, 1, 22, 0));
  StampEventClock clock;
  eng::Prefs::SetString("VideoCoin", clock.StampNow());
  auto& report = GameEventLog::DailyRule();
  report.SaveTimeExecuteEvent("DayKey");
  DeviceClock::Shift(std::chrono::hours(1));  // 23:00
  EXPECT_FALSE(clock.IsNewDay("VideoCoin"));
  EXPECT_FALSE(report.MeetConditionToExecuteNextEvent("DayKey"));
  EXPECT_DOUBLE_EQ(clock.TimeToNewDay("VideoCoin"), 3600.0 - 1.0);  // to 23:59:59
  EXPECT_FALSE(clock.MeetConditionToExecuteNextEvent("VideoCoin", 6));
  DeviceClock::Shift(std::chrono::hours(5));  // 04:00 the next day
  EXPECT_TRUE(clock.IsNewDay("VideoCoin"));
  EXPECT_TRUE(report.MeetConditionToExecuteNextEvent("DayKey"));
  EXPECT_DOUBLE_EQ(clock.TimeFromEvent("VideoCoin"), 6 * 3600.0);
  EXPECT_TRUE(clock.MeetConditionToExecuteNextEvent("VideoCoin", 6));
}

}  // namespace
}  // namespace tt
