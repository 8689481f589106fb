/*
 * Stores the time of a named event in the preferences and answers when the event may happen again.
 * OnEventExecute writes the stamp, and the other queries read it through GetDateTimeExecuteEvent,
 * so a missing and an unreadable stamp both count as never. The current time comes from
 * DeviceClock, so a frozen or shifted clock affects stamps and checks alike.
 */
#include "services/TimeFromEventHelper.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "services/DeviceClock.h"

namespace tt {
namespace {

constexpr int kDecember = 12, kJanuary = 1, kLastDayOfDecember = 31;
constexpr TimeSpan kLastSecondOfDay = std::chrono::hours(23) + std::chrono::minutes(59) + std::chrono::seconds(59);

bool IsNewYearAfterOldYearsEve(DateTime last, DateTime now) {
  return now.year() == last.year() + 1 && last.month() == kDecember && last.day() == kLastDayOfDecember &&
         now.month() == kJanuary && now.day() == 1;
}

// Returns true so that it can end a condition: a gap still permits the event, but is reported
// first.
bool Skipped(const std::function<void()>& onSkip) {
  if (onSkip) onSkip();
  return true;
}

}  // namespace

std::string TimeFromEventHelper::FormatStamp(DateTime t) { return std::to_string(t.ticks() | kUtcKindBit); }

std::optional<DateTime> TimeFromEventHelper::ParseStamp(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one non-negative number: "", "12x", "-5" and values too large for 64
  // bits are all rejected.
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  const int64_t ticks = value & kTicksMask;
  if (ticks > DateTime::kMaxTicks) return std::nullopt;
  return DateTime(ticks);
}

void TimeFromEventHelper::OnEventExecute(std::string_view key) { eng::Prefs::SetString(key, FormatStamp(Now())); }

DateTime TimeFromEventHelper::Now() { return DeviceClock::Now(); }

std::optional<DateTime> TimeFromEventHelper::GetDateTimeExecuteEvent(std::string_view key) {
  if (!eng::Prefs::HasKey(key)) return std::nullopt;
  const std::string text = eng::Prefs::GetString(key);
  auto stamp = ParseStamp(text);
  if (!stamp) eng::Log::Warning(eng::Concat("event time '", key, "' is not a time stamp, counted as never: ", text));
  return stamp;
}

TimeSpan TimeFromEventHelper::TimeFromEvent(std::string_view key) {
  const auto last = GetDateTimeExecuteEvent(key);
  // Zero stands both for never and for this very moment, and the span is negative if the clock was
  // moved back behind the stamp.
  return last ? Now() - *last : TimeSpan(0);
}

TimeSpan TimeFromEventHelper::TimeToNewDay(std::string_view key) {
  const auto last = GetDateTimeExecuteEvent(key);
  // Counts to 23:59:59 on the day of the event, not of today. After an event at 10:00, a call at
  // 22:00 gives 1:59:59; from the next midnight on the result is negative.
  return last ? (last->Date() + kLastSecondOfDay) - Now() : TimeSpan(0);
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) {
  const auto last = GetDateTimeExecuteEvent(key);
  if (!last) return true;
  const TimeSpan elapsed = Now() - *last;
  // With waitingHours 6, an elapsed 5.5 h fails and 6 h passes. A negative span fails for any
  // positive wait, so moving the clock back does not help.
  return elapsed == TimeSpan(0) || TotalHours(elapsed) >= waitingHours;
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip) {
  const auto stored = GetDateTimeExecuteEvent(key);
  if (!stored) return true;
  const DateTime last = *stored, now = Now();
  // Years are compared first because day-of-year numbers can only be subtracted within one year.
  // From 31 December to 1 January counts as consecutive; from 30 December to 1 January runs
  // onSkip.
  if (last.year() < now.year()) return IsNewYearAfterOldYearsEve(last, now) || Skipped(onSkip);
  if (last.year() > now.year()) return false;  // the clock was moved back past new year
  // Counts calendar days, not 24-hour spans: 23:59 to 00:01 is 1. Days 40 to 43 give 3 and run
  // onSkip, again on each call until a new stamp is written.
  const int days = now.dayOfYear() - last.dayOfYear();
  if (days == 1) return true;
  if (days <= 0) return false;
  return Skipped(onSkip);
}

}  // namespace tt
