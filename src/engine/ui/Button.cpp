/*
 * Turns pointer events into clicks and eased press feedback. The pointer handlers record state in
 * pressed_ and inside_, and Update reads those flags every frame to move the tint and scale toward
 * their goals. OnDisable snaps both back to rest, since no later Update would finish the fade.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  const RectTransform* rt = RectTransform::Of(gameObject());
  return !rt || rt->groupInteractable();
}

Graphic* Button::targetGraphic() const {
  if (!target_.empty()) return target_.get();
  return GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  inside_ = true;
}

void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent&) { inside_ = true; }
void Button::OnPointerExit(const PointerEvent&) { inside_ = false; }

glm::vec4 Button::TargetTint() const {
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

void Button::Update() {
  const float dt = Time::unscaledDeltaTime();
  // The share of a full fade covered this frame; a zero duration gives 1, which finishes in one
  // step.
  const float rate = fadeDuration > 0.f ? dt / fadeDuration : 1.f;

  if (colorTint)
    if (Graphic* g = targetGraphic()) {
      const glm::vec4 goal = TargetTint();
      if (g->tint != goal) {
        // Linear cross-fade covering the whole colour range in fadeDuration.
        const glm::vec4 d = goal - g->tint;
        // The largest channel difference sets the pace. From 1 to 0.78 dist is 0.22; with dt 0.016
        // and a 0.1 fade, rate is 0.16, so the second step lands on the goal.
        const float dist = std::max(std::max(std::abs(d.r), std::abs(d.g)), std::max(std::abs(d.b), std::abs(d.a)));
        g->tint = dist <= rate ? goal : g->tint + d * (rate / dist);
      }
    }

  const float goal = (isPressed() && IsInteractable() && pressedScale != 1.f) ? 1.f : 0.f;
  if (press_ == goal) return;
  // Must run before press_ leaves 0, while the scale is still free of feedback.
  if (press_ == 0.f) restScale_ = transform().localScale();
  press_ = goal > press_ ? std::min(goal, press_ + rate) : std::max(goal, press_ - rate);
  const float k = 1.f + (pressedScale - 1.f) * press_;
  transform().SetLocalScale(press_ == 0.f ? restScale_ : restScale_ * k);
}

void Button::OnDisable() {
  pressed_ = inside_ = false;
  if (press_ != 0.f) transform().SetLocalScale(restScale_);
  press_ = 0.f;
  if (colorTint)
    if (Graphic* g = targetGraphic()) g->tint = normalColor;
}

}  // namespace eng
