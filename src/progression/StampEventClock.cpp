#include "progression/StampEventClock.h"

#include "services/TimeFromEventHelper.h"

namespace tt {

// One set of daily rules for the whole game: the network-time helper's, over the device
// clock, so a frozen or shifted clock (tests, the built-in player, a replay) moves the
// shop's timers too.

bool StampEventClock::MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) {
  return TimeFromEventHelper::MeetConditionToExecuteNextEvent(key, waitingHours);
}

bool StampEventClock::IsNewDay(std::string_view key) { return TimeFromEventHelper::MeetConditionToExecuteNextEvent(key); }

double StampEventClock::TimeFromEvent(std::string_view key) {
  return TotalSeconds(TimeFromEventHelper::TimeFromEvent(key));
}

double StampEventClock::TimeToNewDay(std::string_view key) {
  return TotalSeconds(TimeFromEventHelper::TimeToNewDay(key));
}

std::string StampEventClock::StampNow() { return TimeFromEventHelper::FormatStamp(TimeFromEventHelper::Now()); }

}  // namespace tt
