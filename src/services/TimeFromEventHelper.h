#pragma once
// TimeFromEventHelper: when did a named event last happen, and may it happen again? It
// stamps "now" under a preference key and answers, from that stamp, whether a new UTC day
// has begun, whether some hours have passed, and how long remains of the stamp's day. The
// daily free rewards, the daily skip, the rating prompt and the daily play-time report rest
// on it.
//
//   if (tt::TimeFromEventHelper::MeetConditionToExecuteNextEvent(TimeFromEventHelper::kDailyFree)) {
//     GiveFreeContinue();
//     tt::TimeFromEventHelper::OnEventExecute(TimeFromEventHelper::kDailyFree);
//   }
//   tt::TimeFromEventHelper::MeetConditionToExecuteNextEvent(kFreeCoin, kFreeCoinHours);
//
// A stamp is kept in the preferences store as the decimal text of a signed 64-bit value:
// the UTC time in ticks (100 ns since 0001-01-01) in the low 62 bits, bit 62 set to mark the
// time as UTC. "Now" is DeviceClock::Now(). An absent stamp — or one that cannot be read
// (hand-edited, truncated) — counts as never having happened: the event may happen now.
// A device clock moved back never makes an event due again before its day has come round.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/DateTime.h"

namespace tt {

class TimeFromEventHelper {
 public:
  // Event keys of the game (each owned by the screen or service that stamps it).
  static constexpr const char* kSessionDurationFlag = "SessionDurationFlag";
  static constexpr const char* kDailyFree = "dailyFree";
  static constexpr const char* kVideoCoin = "VideoCoin";
  static constexpr const char* kFreeSkipLevel = "FREE_SKIP_LEVEL";
  static constexpr const char* kRateShow = "RateShow";
  static constexpr const char* kFreeCoin = "FreeCoin";
  static constexpr int kFreeCoinHours = 6;
  // Bit 62 of a stamp: the time is UTC.
  static constexpr int64_t kUtcKindBit = int64_t{1} << 62;
  static constexpr int64_t kTicksMask = kUtcKindBit - 1;

  // Stores now under key.
  static void OnEventExecute(std::string_view key);
  static DateTime Now();
  // Now minus the stamp; zero when nothing is stored. Negative when the clock was moved back.
  static TimeSpan TimeFromEvent(std::string_view key);
  // From now until 23:59:59 of the stamp's UTC day (the last second before the new-day rule
  // turns true); zero when nothing is stored, negative once that day is over.
  static TimeSpan TimeToNewDay(std::string_view key);
  // The stored stamp; none when absent or unreadable.
  static std::optional<DateTime> GetDateTimeExecuteEvent(std::string_view key);
  // True when nothing is stored, the elapsed time is exactly zero, or at least waitingHours
  // hours have passed.
  static bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours);
  // The new-day rule: true once the UTC date has moved on past the stamp's date (or nothing
  // is stored); onSkip, when given, is called first when at least one whole day was missed.
  static bool MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip = {});

  // The stored text of a stamp, and back (none for text that is not a stamp).
  static std::string FormatStamp(DateTime t);
  static std::optional<DateTime> ParseStamp(std::string_view text);
};

}  // namespace tt
