/*
 * Ties the toggle to the sound setting, read and written directly in GameData.
 */
#include "widgets/ButtonSound.h"

#include "persistence/GameData.h"

namespace tt {

bool ButtonSound::IsOn() const { return GameData::GetIsSound(); }
void ButtonSound::SetOn(bool on) { GameData::SetIsSound(on); }

}  // namespace tt
