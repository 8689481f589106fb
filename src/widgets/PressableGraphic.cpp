/*
 * Runs press feedback as a pair: a press moves, sounds, vibrates and tints, and the release
 * returns position and tints to the values Start recorded. The derived button's scale hook runs
 * last in each half.
 */
#include "widgets/PressableGraphic.h"

#include "audio/AudioSystem.h"
#include "audio/SoundNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "widgets/TintFade.h"
#include "widgets/VibrateManager.h"

namespace tt {

void PressableGraphic::Start() {
  // Offsets are taken from this recorded position, so repeated presses don't add up: a rest y of
  // 10 with yOffset 22 gives -12 each time.
  if (graphic) _restPosition = graphic->anchoredPosition;
  _initialTints.clear();
  // A null entry still gets a white placeholder, which keeps index i here matched to index i in
  // tints for the release.
  for (const eng::Graphic* g : tints) _initialTints.push_back(g ? g->tint : glm::vec4(1.f));
}

bool PressableGraphic::IsInteractable() const {
  const eng::Button* button = GetComponent<eng::Button>();
  return !button || button->IsInteractable();
}

void PressableGraphic::OnPointerDown(const eng::PointerEvent&) {
  if (IsInteractable()) PressFeedback();
  else OnRefusedPress();
}

void PressableGraphic::OnPointerUp(const eng::PointerEvent&) {
  if (!IsInteractable()) return;
  pressedDown = false;
  ReleaseFeedback();
}

void PressableGraphic::PressFeedback() {
  pressedDown = true;
  if (isShadowLike && graphic) graphic->anchoredPosition = _restPosition - glm::vec2(0.f, yOffset);
  if (canPlaySoundActive) AudioSystem::playEffect(SoundNames::kButton, 1.f);
  if (canVibrate) VibrateManager::Haptic(HapticKind::Light);
  if (canTintGraphics)
    for (eng::Graphic* g : tints)
      if (g) TintFade::To(*g, tintColor, kFadeSeconds);
  ScaleIn();
}

void PressableGraphic::ReleaseFeedback() {
  if (isShadowLike && graphic) graphic->anchoredPosition = _restPosition;
  // The second bound stops the loop reading past the recorded colours if tints has grown since
  // Start.
  if (canTintGraphics)
    for (size_t i = 0; i < tints.size() && i < _initialTints.size(); ++i)
      if (tints[i]) TintFade::To(*tints[i], _initialTints[i], kFadeSeconds);
  ScaleOut();
}

}  // namespace tt
