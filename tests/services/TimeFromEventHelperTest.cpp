// Daily events: the stamp format, the new-day rule over a table of dates (a clock moved back
// included), hours passed and the time left of the stamp's day.
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "services/DeviceClock.h"
#include "services/TimeFromEventHelper.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
constexpr const char* kKey = TimeFromEventHelper::kDailyFree;

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::FromCivil(y, mo, d, h, mi, s); }

class TimeFromEventHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(eng::Prefs::Open(h.saveDir())); }
  void StampAt(DateTime t) {
    DeviceClock::Freeze(t);
    TimeFromEventHelper::OnEventExecute(kKey);
  }
  test::GameHarness h;
};

TEST_F(TimeFromEventHelperTest, StampIsUtcTicksWithTheKindBit) {
  StampAt(At(2026, 12, 24, 21, 30));
  const std::string text = eng::Prefs::GetString(kKey);
  // 2026-12-24 21:30 UTC is 639,337,446,000,000,000 ticks; bit 62 adds 4,611,686,018,427,387,904.
  EXPECT_EQ(text, "5251023464427387904");
  ASSERT_TRUE(TimeFromEventHelper::GetDateTimeExecuteEvent(kKey));
  EXPECT_EQ(*TimeFromEventHelper::GetDateTimeExecuteEvent(kKey), At(2026, 12, 24, 21, 30));
  // A stamp without the kind bit (an older writer) reads the same moment.
  eng::Prefs::SetString(kKey, std::to_string(At(2026, 12, 24, 21, 30).ticks()));
  EXPECT_EQ(*TimeFromEventHelper::GetDateTimeExecuteEvent(kKey), At(2026, 12, 24, 21, 30));
}

struct NewDayCase {
  DateTime last, now;
  bool due, skipped;
};

TEST_F(TimeFromEventHelperTest, NewDayRuleOverATableOfDates) {
  const NewDayCase cases[] = {
      {At(2026, 3, 10, 23, 59), At(2026, 3, 11, 0, 0), true, false},    // one minute, next UTC day
      {At(2026, 3, 10, 0, 0), At(2026, 3, 10, 23, 59, 59), false, false},  // same day
      {At(2026, 3, 10, 12), At(2026, 3, 12, 12), true, true},           // a whole day missed
      {At(2026, 12, 31, 22), At(2027, 1, 1, 1), true, false},            // old year's eve to new year
      {At(2026, 12, 30, 22), At(2027, 1, 1, 1), true, true},             // 31 December missed
      {At(2026, 12, 31, 22), At(2027, 1, 2, 1), true, true},             // 1 January missed
      {At(2025, 12, 31, 22), At(2027, 1, 1, 1), true, true},             // a whole year missed
      {At(2028, 2, 28, 12), At(2028, 2, 29, 12), true, false},           // leap day is a day
      {At(2028, 2, 28, 12), At(2028, 3, 1, 12), true, true},
      {At(2026, 3, 12, 8), At(2026, 3, 10, 8), false, false},            // clock moved back
      {At(2027, 1, 1, 8), At(2026, 12, 31, 8), false, false},            // moved back past new year
  };
  for (const auto& c : cases) {
    StampAt(c.last);
    DeviceClock::Freeze(c.now);
    int skips = 0;
    EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, [&] { ++skips; }), c.due)
        << c.last.ticks() << " -> " << c.now.ticks();
    EXPECT_EQ(skips, c.skipped ? 1 : 0) << c.last.ticks() << " -> " << c.now.ticks();
  }
}

TEST_F(TimeFromEventHelperTest, AbsentOrUnreadableStampIsDueAtOnce) {
  DeviceClock::Freeze(At(2026, 6, 1));
  int skips = 0;
  EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, [&] { ++skips; }));
  EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, 6));
  EXPECT_EQ(TimeFromEventHelper::TimeFromEvent(kKey), TimeSpan(0));
  EXPECT_EQ(TimeFromEventHelper::TimeToNewDay(kKey), TimeSpan(0));
  EXPECT_EQ(skips, 0);
  test::LogCapture log;
  for (const char* junk : {"", "yesterday", "12abc", "-5", "9223372036854775807"}) {
    eng::Prefs::SetString(kKey, junk);
    EXPECT_FALSE(TimeFromEventHelper::GetDateTimeExecuteEvent(kKey)) << junk;
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey)) << junk;
  }
  EXPECT_GE(log.Count(eng::LogLevel::Warning, "is not a time stamp"), 5u);
}

// A daily reward claimed, then the device clock moved back a day and forward again: the
// reward comes back only when the real next day comes, and only once.
TEST_F(TimeFromEventHelperTest, ClockMovedBackNeverGrantsADailyRewardTwice) {
  int granted = 0;
  auto tryClaim = [&] {
    if (!TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey)) return;
    ++granted;
    TimeFromEventHelper::OnEventExecute(kKey);
  };
  DeviceClock::Freeze(At(2026, 5, 20, 10));
  tryClaim();
  DeviceClock::Shift(-hours(24));  // player sets the clock back
  tryClaim();
  DeviceClock::Shift(hours(24));   // and forward to today again
  tryClaim();
  EXPECT_EQ(granted, 1);
  DeviceClock::Shift(hours(14));   // the next UTC day
  tryClaim();
  tryClaim();
  EXPECT_EQ(granted, 2);
}

TEST_F(TimeFromEventHelperTest, HoursPassed) {
  StampAt(At(2026, 7, 1, 9));
  EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, 6));  // elapsed exactly zero
  DeviceClock::Shift(hours(5) + minutes(59));
  EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, 6));
  DeviceClock::Shift(minutes(1));
  EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, 6));
  EXPECT_EQ(TimeFromEventHelper::TimeFromEvent(kKey), hours(6));
  DeviceClock::Shift(-hours(8));  // moved back before the stamp
  EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(kKey, 6));
  EXPECT_EQ(TimeFromEventHelper::TimeFromEvent(kKey), -hours(2));
}

TEST_F(TimeFromEventHelperTest, TimeToNewDayCountsToTheLastSecondOfTheStampsDay) {
  StampAt(At(2026, 7, 1, 9));
  EXPECT_EQ(TimeFromEventHelper::TimeToNewDay(kKey), hours(14) + minutes(59) + seconds(59));
  DeviceClock::Freeze(At(2026, 7, 1, 23, 59, 59));
  EXPECT_EQ(TimeFromEventHelper::TimeToNewDay(kKey), TimeSpan(0));
  DeviceClock::Freeze(At(2026, 7, 2, 0, 0, 9));
  EXPECT_EQ(TimeFromEventHelper::TimeToNewDay(kKey), -seconds(10));
}

}  // namespace
}  // namespace tt
