/*
 * On pointer down plays the button sound and asks for a light haptic, each behind its own flag.
 */
#include "widgets/ButtonTapSound.h"

#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "widgets/VibrateManager.h"

namespace tt {

void ButtonTapSound::OnPointerDown(const eng::PointerEvent&) {
  if (playSoundByDefault) AudioSystem::playEffect(SoundNames::kButton, 1.f);
  if (vibrateByDefault) VibrateManager::Haptic(HapticKind::Light);
}

}  // namespace tt
