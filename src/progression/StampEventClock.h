#pragma once
// StampEventClock: the game's EventClock, answered by TimeFromEventHelper (its stamps in the
// preferences store, "now" from the device clock), so the shop keeps the same daily rules as
// every other daily event. A stamp that is absent or unreadable counts as never.
//
//   StampEventClock clock;
//   CoinShop shop(clock);
//
// Days are UTC calendar days. A clock moved back never makes an event due before its day.
#include "progression/EventClock.h"

namespace tt {

class StampEventClock : public EventClock {
 public:
  bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) override;
  bool IsNewDay(std::string_view key) override;
  double TimeFromEvent(std::string_view key) override;
  double TimeToNewDay(std::string_view key) override;
  std::string StampNow() override;
};

}  // namespace tt
