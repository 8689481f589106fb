/*
 * Reads the setting from GameData but writes it through VibrateManager instead of storing it
 * directly.
 */
#include "widgets/ButtonVibrate.h"

#include "persistence/GameData.h"
#include "widgets/VibrateManager.h"

namespace tt {

bool ButtonVibrate::IsOn() const { return GameData::GetIsVibrate(); }
void ButtonVibrate::SetOn(bool on) { VibrateManager::SetVibrate(on); }

}  // namespace tt
