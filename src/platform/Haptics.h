#pragma once
// Haptics: the haptics library the game calls for press and match feedback — a light or a
// medium impact. It vibrates a rumble device when the desktop has one (the phone itself in a
// browser with a vibration call: eng::Rumble), and otherwise
// writes one information line. It does not read the player's vibration setting: the
// game's own vibrate entry points check that before calling here.
//
//   tt::Haptics::LightImpact();    // every button press
//   tt::Haptics::MediumImpact();   // a match
//   tt::Haptics::count(tt::HapticKind::Light)   // impacts asked for so far (tests)
namespace tt {

enum class HapticKind { Light = 0, Medium = 1 };

class Haptics {
 public:
  static void LightImpact() { Impact(HapticKind::Light); }
  static void MediumImpact() { Impact(HapticKind::Medium); }
  static void Impact(HapticKind kind);
  // Since the last StaticState reset; counts impacts asked for, device or not.
  static int count(HapticKind kind);
};

}  // namespace tt
