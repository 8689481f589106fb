// The calendar under the daily events: every day of two centuries walks forward one day at
// a time with its fields in step, the epochs land where they should, and fields roll over.
#include <gtest/gtest.h>

#include "services/DateTime.h"

namespace tt {
namespace {

TEST(DateTimeTest, EveryDayOfTwoCenturiesIsOneDayAfterTheLast) {
  constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Starting on the eve of the range lets 1 January 1900 go through the same one-day check as the
  // other days.
  DateTime previous = DateTime::FromCivil(1899, 12, 31);
  for (int y = 1900; y <= 2100; ++y) {
    // The range takes in both century cases: 1900 and 2100 are not leap years, 2000 is.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int dayOfYear = 0;
    for (int m = 1; m <= 12; ++m) {
      const int days = kDaysInMonth[m - 1] + (m == 2 && leap ? 1 : 0);
      for (int d = 1; d <= days; ++d) {
        // The time of day is there so that Date() has something to drop. If any of 13:07:42
        // remained, the first difference from midnight would not be 24 hours.
        const DateTime t = DateTime::FromCivil(y, m, d, 13, 7, 42);
        ++dayOfYear;
        ASSERT_EQ(t.Date() - previous.Date(), std::chrono::hours(24)) << y << '-' << m << '-' << d;
        ASSERT_EQ(t.year(), y);
        ASSERT_EQ(t.month(), m);
        ASSERT_EQ(t.day(), d);
        ASSERT_EQ(t.dayOfYear(), dayOfYear) << y << '-' << m << '-' << d;
        previous = t;
      }
    }
    ASSERT_EQ(dayOfYear, leap ? 366 : 365) << y;
  }
}

TEST(DateTimeTest, EpochsFieldsAndRollOver) {
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks(), DateTime::kUnixEpochTicks);
  EXPECT_EQ(DateTime::FromCivil(1601, 1, 1).ticks(), DateTime::kFileTimeEpochTicks);
  EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks(), 0);
  // kMaxTicks is the last tick of the last second of 9999, so the start of that second lies
  // kTicksPerSecond - 1 ticks earlier.
  EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks(), DateTime::kMaxTicks - (DateTime::kTicksPerSecond - 1));
  const DateTime t = DateTime::FromUnixSeconds(1'800'000'000.25);  // 2027-01-15 08:00:00.25
  // A quarter second is exact in binary, so the conversion can be compared for equality.
  EXPECT_EQ(t, DateTime::FromCivil(2027, 1, 15, 8) + std::chrono::milliseconds(250));
  EXPECT_EQ(t.hour(), 8);
  EXPECT_DOUBLE_EQ(t.ToUnixSeconds(), 1'800'000'000.25);
  const DateTime u = DateTime::FromCivil(2026, 5, 4, 21, 38, 17);
  EXPECT_EQ(u.hour(), 21);
  EXPECT_EQ(u.minute(), 38);
  EXPECT_EQ(u.second(), 17);
  EXPECT_EQ(DateTime::FromCivil(2026, 13, 1), DateTime::FromCivil(2027, 1, 1));
  EXPECT_EQ(DateTime::FromCivil(2026, 0, 1), DateTime::FromCivil(2025, 12, 1));
  // Month 1 is offset 0, so month -11 is offset -12: one full year back from January 2026, which
  // is January 2025.
  EXPECT_EQ(DateTime::FromCivil(2026, -11, 1), DateTime::FromCivil(2025, 1, 1));
  // 2026 is not a leap year, so day 29 runs one past the end of February.
  EXPECT_EQ(DateTime::FromCivil(2026, 2, 29), DateTime::FromCivil(2026, 3, 1));
}

}  // namespace
}  // namespace tt
