/*
 * Chooses the sprite from IsOn at every Show and keeps no state of its own, so Toggle must store
 * through SetOn before showing. A non-interactable button beside it blocks the click.
 */
#include "widgets/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace tt {

void ToggleButton::Start() { Show(); }

void ToggleButton::Show() {
  eng::Image* image = icon ? icon : GetComponent<eng::Image>();
  if (image) image->SetSprite(IsOn() ? spriteOn : spriteOff);
}

void ToggleButton::Toggle() {
  SetOn(!IsOn());
  Show();
}

void ToggleButton::OnPointerClick(const eng::PointerEvent&) {
  const eng::Button* button = GetComponent<eng::Button>();
  if (!button || button->IsInteractable()) Toggle();
}

}  // namespace tt
