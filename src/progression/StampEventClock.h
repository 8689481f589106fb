#pragma once
// StampEventClock: the game's EventClock over the device's UTC clock, keeping each event's
// stamp in the preferences store as the network-time helpers do: the decimal text of a
// 64-bit value whose low 62 bits are the UTC time in ticks (100 ns since 0001-01-01) and
// whose bit 62 marks it as UTC. A stamp that is absent or unreadable counts as never.
//
//   StampEventClock clock;
//   CoinShop shop(clock);
//
// Days are UTC calendar days. A clock moved back never makes an event due before its day.
#include <cstdint>
#include <optional>

#include "progression/EventClock.h"

namespace tt {

class StampEventClock : public EventClock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t kUtcKindBit = int64_t{1} << 62;

  bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) override;
  bool IsNewDay(std::string_view key) override;
  double TimeFromEvent(std::string_view key) override;
  double TimeToNewDay(std::string_view key) override;
  std::string StampNow() override;

  // Ticks of "now" (UTC); tests may override.
  virtual int64_t NowTicks() const;
  static std::optional<int64_t> ReadStamp(std::string_view key);
};

}  // namespace tt
