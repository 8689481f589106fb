/*
 * Repeats the press or release feedback when a held pointer crosses the button's edge, and
 * supplies the scale tweens for it.
 */
#include "widgets/AdvancedButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace tt {

void AdvancedButton::OnPointerEnter(const eng::PointerEvent&) {
  if (pressedDown && IsInteractable()) PressFeedback();
}

void AdvancedButton::OnPointerExit(const eng::PointerEvent&) {
  if (pressedDown && IsInteractable()) ReleaseFeedback();  // still held: a return presses again
}

void AdvancedButton::ScaleIn() {
  if (isScalable) ScaleGraphic(scaleTo);
}

void AdvancedButton::ScaleOut() {
  if (isScalable) ScaleGraphic(initScale);
}

void AdvancedButton::ScaleGraphic(float scale) {
  if (!graphic) return;
  // The running tween goes first, or a quick release would leave two pulling at the same scale.
  eng::Tweens::Kill(graphic->transform());
  eng::Tweens::Scale(graphic->transform(), scale, kFadeSeconds).SetUnscaled();
}

}  // namespace tt
