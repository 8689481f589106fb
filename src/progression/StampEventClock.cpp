#include "progression/StampEventClock.h"

#include <charconv>
#include <chrono>
#include <string>

#include "engine/storage/Prefs.h"
#include "services/DeviceClock.h"

namespace tt {

// The device clock, as every other "now" of the game, so a frozen or shifted clock (tests, the
// built-in player, a replay) moves the shop's timers too.
int64_t StampEventClock::NowTicks() const { return DeviceClock::Now().ticks(); }

std::optional<int64_t> StampEventClock::ReadStamp(std::string_view key) {
  if (!eng::Prefs::HasKey(key)) return std::nullopt;
  const std::string text = eng::Prefs::GetString(key);
  int64_t raw = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), raw);
  if (ec != std::errc() || end != text.data() + text.size() || raw < 0) return std::nullopt;
  return raw & (kUtcKindBit - 1);
}

std::string StampEventClock::StampNow() { return std::to_string(NowTicks() | kUtcKindBit); }

double StampEventClock::TimeFromEvent(std::string_view key) {
  const auto stamp = ReadStamp(key);
  return stamp ? static_cast<double>(NowTicks() - *stamp) / kTicksPerSecond : 0.0;
}

bool StampEventClock::MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) {
  if (!ReadStamp(key)) return true;
  const double elapsed = TimeFromEvent(key);
  return elapsed == 0.0 || elapsed / 3600.0 >= waitingHours;
}

bool StampEventClock::IsNewDay(std::string_view key) {
  const auto stamp = ReadStamp(key);
  return !stamp || NowTicks() / kTicksPerDay > *stamp / kTicksPerDay;
}

double StampEventClock::TimeToNewDay(std::string_view key) {
  const auto stamp = ReadStamp(key);
  if (!stamp) return 0.0;
  const int64_t lastSecond = (*stamp / kTicksPerDay + 1) * kTicksPerDay - kTicksPerSecond;  // 23:59:59
  return static_cast<double>(lastSecond - NowTicks()) / kTicksPerSecond;
}

}  // namespace tt
