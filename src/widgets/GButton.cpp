/*
 * Fills in the hooks that PressableGraphic calls on press, release and refusal. The scale snaps
 * without a tween, and release sets exactly 1 rather than an earlier scale.
 */
#include "widgets/GButton.h"

#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tt {

void GButton::ScaleIn() {
  if (isScale && graphic) graphic->transform().SetLocalScale(glm::vec3(kPressedScale));
}

void GButton::ScaleOut() {
  if (isScale && graphic) graphic->transform().SetLocalScale(glm::vec3(1.f));
}

void GButton::OnRefusedPress() {
  if (canPlaySoundInActive) AudioSystem::playEffect(SoundNames::kDecline, 1.f);
}

}  // namespace tt
