#pragma once
// EventClock: the questions the coin shop asks about when an event last happened (the
// free coins, the last coin video), answered from time stamps kept in the preferences
// store under the event's key. The game's implementation stores what the network-time
// helpers store; tests use a clock they set by hand.
//
//   if (clock.MeetConditionToExecuteNextEvent("FreeCoin", 6)) ...   // six hours passed
//   if (clock.IsNewDay("VideoCoin")) ...                             // a new UTC day began
//
// Stamps are written by the caller, as the text StampNow() gives, under the event's key;
// that lets a reward and its stamp land in one profile change.
#include <string>
#include <string_view>

namespace tt {

class EventClock {
 public:
  virtual ~EventClock() = default;
  // True when nothing is stored, or at least waitingHours whole hours have passed.
  virtual bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) = 0;
  // True when nothing is stored or the UTC calendar day has moved on since the stamp.
  virtual bool IsNewDay(std::string_view key) = 0;
  // Seconds since the stamp; 0 when nothing is stored.
  virtual double TimeFromEvent(std::string_view key) = 0;
  // Seconds from now to the end of the stamp's day; 0 when nothing is stored.
  virtual double TimeToNewDay(std::string_view key) = 0;
  // The stamp text for "now", as stored under an event's key.
  virtual std::string StampNow() = 0;
};

}  // namespace tt
