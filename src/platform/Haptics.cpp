/*
 * Turns an impact kind into a short rumble and counts it. The kind's numeric value indexes both
 * the counters and the pulse table, so a new kind needs an entry in each.
 */
#include "platform/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Rumble.h"

namespace tt {
namespace {

struct HapticsState {
  int counts[2] = {0, 0};
  void Reset() { counts[0] = counts[1] = 0; }
};
HapticsState& S() {
  static HapticsState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

struct Pulse {
  float strength;
  unsigned milliseconds;
  const char* logLine;
};
// Short enough to feel like a tap rather than a buzz.
constexpr Pulse kPulses[] = {
    {0.35f, 18, "haptic: light impact"},
    {0.65f, 30, "haptic: medium impact"},
};

}  // namespace

void Haptics::Impact(HapticKind kind) {
  (void)registered;
  const int k = static_cast<int>(kind);
  // Counted before playing, so the result of Play does not matter.
  ++S().counts[k];
  const Pulse& p = kPulses[k];
  // Medium, value 1, plays strength 0.65 for 30 ms.
  if (!eng::Rumble::Play(p.strength, p.milliseconds)) eng::Log::Info(p.logLine);
}

int Haptics::count(HapticKind kind) { return S().counts[static_cast<int>(kind)]; }

}  // namespace tt
