/*
 * Reads the setting from GameData but writes through VibrateManager, which adds the confirming
 * vibration.
 */
#include "widgets/VibrateButton.h"

#include "persistence/GameData.h"
#include "widgets/VibrateManager.h"

namespace tt {

bool VibrateButton::IsOn() const { return GameData::GetIsVibrate(); }
void VibrateButton::SetOn(bool on) { VibrateManager::SetVibrate(on); }

}  // namespace tt
