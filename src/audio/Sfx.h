#pragma once
// Sfx: plays a named sound effect ("touch 1", "take magic candy") from the clips under
// "Sounds/", as a one-shot at a volume, after a delay (unscaled seconds) and at a pitch.
// The board's objects and tray call it; the full sound-effect player with per-effect objects
// and the sound setting builds on the same clips.
#include <string_view>

namespace tt {

class Sfx {
 public:
  static constexpr std::string_view kFolder = "Sounds/";
  static void Play(std::string_view name, float volume = 1.f, float delay = 0.f, float pitch = 1.f);
  // Effects are dropped while muted (the player's sound setting).
  static void SetMuted(bool muted);
  static bool muted();
};

}  // namespace tt
