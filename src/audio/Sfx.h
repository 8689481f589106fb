#pragma once
// Sfx: the board's short way to play a named sound effect ("touch 1", "take magic candy")
// as a one-shot at a volume, after a delay (unscaled seconds) and at a pitch. It forwards to
// AudioSystem, so board effects obey the sound setting, go into the sound log and share the
// effect objects of every other sound.
//
//   tt::Sfx::Play(kTouchSound, 0.8f);
//   if (!tt::Sfx::muted()) ...          // the player's sound setting, or a mute set here
#include <string_view>

namespace tt {

class Sfx {
 public:
  static constexpr std::string_view kFolder = "Sounds/";
  static void Play(std::string_view name, float volume = 1.f, float delay = 0.f, float pitch = 1.f);
  // Mutes board effects on top of the sound setting (tools, demos).
  static void SetMuted(bool muted);
  // True while muted here or while the player's sound setting is off.
  static bool muted();
};

}  // namespace tt
