/*
 * Consults the stored setting on each request, so a change applies from the next one.
 */
#include "widgets/VibrateManager.h"

#include "persistence/GameData.h"

namespace tt {

bool VibrateManager::Haptic(HapticKind kind) {
  if (!GameData::GetIsVibrate()) return false;
  Haptics::Impact(kind);
  return true;
}

void VibrateManager::SetVibrate(bool on) {
  // Must come first: Haptic reads this setting back.
  GameData::SetIsViBrate(on);
  if (on) Haptic(HapticKind::Light);
}

}  // namespace tt
