#pragma once
// DateTime: a UTC moment counted in ticks — 100 ns units since 0001-01-01 00:00:00 — with
// the calendar fields the daily-event rules need (year, month, day, day of the year) and the
// conversions to and from Unix time and file time. TimeSpan is a signed tick count.
//
//   tt::DateTime t = tt::DateTime::FromCivil(2026, 12, 31, 23, 59, 0);
//   t.dayOfYear();                              // 365
//   tt::DateTime next = t + tt::TimeSpan(std::chrono::minutes(1));
//   tt::DateTime::FromUnixSeconds(1.7e9);
//
// Proleptic Gregorian calendar, no leap seconds, no time zones: every value is UTC. Range
// 0001-01-01 to 9999-12-31, as the stamps in the preferences store allow; arithmetic outside
// it is not checked.
#include <chrono>
#include <cstdint>

namespace tt {

// 100 ns ticks, signed.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // Ticks of 1970-01-01 (Unix time 0) and of 1601-01-01 (file time 0).
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t kFileTimeEpochTicks = 504'911'232'000'000'000;
  // The last tick of 9999-12-31.
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  // Month 1-12, day 1-31; fields out of range roll over (Feb 30 is Mar 1 or 2).
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUnixSeconds(double seconds);
  static DateTime FromUnixTicks(int64_t ticksSinceUnixEpoch);
  static DateTime FromFileTime(int64_t ticksSince1601);
  static constexpr DateTime MinValue() { return DateTime(0); }
  static constexpr DateTime UnixEpoch() { return DateTime(kUnixEpochTicks); }

  constexpr int64_t ticks() const { return ticks_; }
  int year() const;
  int month() const;
  int day() const;
  int dayOfYear() const;  // 1-366
  int hour() const;
  int minute() const;
  int second() const;
  // Midnight of the same day.
  DateTime Date() const;
  double ToUnixSeconds() const;

  friend constexpr DateTime operator+(DateTime t, TimeSpan d) { return DateTime(t.ticks_ + d.count()); }
  friend constexpr DateTime operator-(DateTime t, TimeSpan d) { return DateTime(t.ticks_ - d.count()); }
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  struct Civil {
    int year, month, day;
  };
  Civil ToCivil() const;
  int64_t ticks_ = 0;
};

// Whole and fractional units of a span, for comparisons such as "at least 6 hours".
inline double TotalHours(TimeSpan d) { return std::chrono::duration<double, std::ratio<3600>>(d).count(); }
inline double TotalSeconds(TimeSpan d) { return std::chrono::duration<double>(d).count(); }

}  // namespace tt
