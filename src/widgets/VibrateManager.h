#pragma once
// VibrateManager: the game's one way to vibrate. It asks the haptics library for an impact
// only while the player's vibration setting is on (GameData::GetIsVibrate, on by default),
// so no caller can buzz a player who switched it off.
//
//   tt::VibrateManager::Haptic(tt::HapticKind::Light);    // every button press
//   tt::VibrateManager::Haptic(tt::HapticKind::Medium);   // a match
#include "platform/Haptics.h"

namespace tt {

class VibrateManager {
 public:
  // True when the impact was asked for (the setting is on).
  static bool Haptic(HapticKind kind);
  // Stores the vibration setting; switching it on gives one light vibration at once, so the
  // player feels what they chose (the toggles call this).
  static void SetVibrate(bool on);
};

}  // namespace tt
