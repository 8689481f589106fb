/*
 * Converts between calendar dates and a single signed tick count. FromCivil goes through
 * DaysFromCivil, ToCivil is its inverse, and the field getters derive their values from the ticks
 * on each call, so no cached field can disagree with them. Both directions count years from 1
 * March.
 */
#include "services/DateTime.h"

#include <cmath>

namespace tt {
namespace {

// Days from 0001-01-01 to the given civil date, proleptic Gregorian (after H. Hinnant's
// days-from-civil, shifted to year 1).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February belong to the previous March-based year, which puts a leap day last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;                                    // [0, 399]
  // Months count from March as 0, so April gives (153 * 1 + 2) / 5 = 31 days before it. For
  // 0001-01-01 this yields 306, and removing the 306-day offset below gives day 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  constexpr int64_t kDaysFrom0000_03_01To0001_01_01 = 306;
  return era * 146097 + doe - kDaysFrom0000_03_01To0001_01_01;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Months out of 1-12 roll into the neighbouring years first; days and times roll by ticks.
  int64_t y = year, m = month - 1;
  // Division truncates towards zero, so negative months need the -11: month 0 becomes m = -1,
  // which gives year - 1 and December.
  y += m >= 0 ? m / 12 : (m - 11) / 12;
  m = ((m % 12) + 12) % 12 + 1;
  const int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  return DateTime(days * kTicksPerDay + (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * kTicksPerSecond);
}

DateTime DateTime::FromUnixSeconds(double seconds) {
  // Rounds to the nearest tick instead of cutting off, so a fraction that a double holds slightly
  // too low does not lose a tick.
  return DateTime(kUnixEpochTicks + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}
DateTime DateTime::FromUnixTicks(int64_t ticksSinceUnixEpoch) { return DateTime(kUnixEpochTicks + ticksSinceUnixEpoch); }
DateTime DateTime::FromFileTime(int64_t ticksSince1601) { return DateTime(kFileTimeEpochTicks + ticksSince1601); }

DateTime::Civil DateTime::ToCivil() const {
  // Civil-from-days, counted from 0000-03-01 so leap days fall at the end of a year.
  const int64_t z = ticks_ / kTicksPerDay + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day 1460, the leap day ending the fourth year,
  // gives (1460 - 1) / 365 = 3; a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y, m, d};
}

int DateTime::year() const { return ToCivil().year; }
int DateTime::month() const { return ToCivil().month; }
int DateTime::day() const { return ToCivil().day; }

int DateTime::dayOfYear() const {
  static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const Civil c = ToCivil();
  // The table is for common years, so dates after February gain a day in leap years: 31 December
  // 2024 is 334 + 31 + 1 = 366.
  return kBefore[c.month - 1] + c.day + (c.month > 2 && IsLeap(c.year) ? 1 : 0);
}

int DateTime::hour() const { return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::second() const { return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond); }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }

double DateTime::ToUnixSeconds() const {
  // The epoch is subtracted as an integer, before the conversion to double can round the large
  // tick count.
  return static_cast<double>(ticks_ - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace tt
