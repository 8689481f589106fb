/*
 * Draws the switch from IsOn each time rather than from a copy of the state. Toggle stores the
 * flipped value through SetOn first, then Show reads it back.
 */
#include "widgets/SwitchButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace tt {

void SwitchButton::Start() { Show(false); }

void SwitchButton::Show(bool animate) {
  const bool on = IsOn();
  if (eng::Image* image = track ? track : GetComponent<eng::Image>()) {
    // Ends a fade still running from an earlier flip, so two tweens don't write the same colour.
    eng::Tweens::Kill(image->gameObject());
    if (animate) eng::UiTweens::Color(*image, on ? onColor : offColor, kSlideSeconds).SetUnscaled();
    else image->color = on ? onColor : offColor;
  }
  if (knob) {
    // With knobTravel 100 the ends are x = 50 and x = -50; y keeps its laid-out value.
    const glm::vec2 end{(on ? 0.5f : -0.5f) * knobTravel, knob->anchoredPosition.y};
    eng::Tweens::Kill(knob->gameObject());
    if (animate) eng::UiTweens::AnchorPos(*knob, end, kSlideSeconds).SetEase(eng::Ease::OutCubic).SetUnscaled();
    else knob->anchoredPosition = end;
  }
}

void SwitchButton::Toggle() {
  SetOn(!IsOn());
  Show(true);
}

void SwitchButton::OnPointerClick(const eng::PointerEvent&) {
  const eng::Button* button = GetComponent<eng::Button>();
  if (!button || button->IsInteractable()) Toggle();
}

}  // namespace tt
