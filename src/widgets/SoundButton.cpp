/*
 * Binds the switch to the sound setting in GameData, storing it before requesting the click.
 */
#include "widgets/SoundButton.h"

#include "audio/NativeSoundPool.h"
#include "audio/SoundNames.h"
#include "persistence/GameData.h"

namespace tt {

bool SoundButton::IsOn() const { return GameData::GetIsSound(); }

void SoundButton::SetOn(bool on) {
  GameData::SetIsSound(on);
  NativeSoundPool::PlayEffect(SoundNames::kToggle, 0.f, 1.f, 1.f);
}

}  // namespace tt
