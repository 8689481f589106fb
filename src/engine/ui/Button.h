#pragma once
// Button: a pressable UI element. The click fires on a release over the button that
// began as a press on it; sliding off and releasing elsewhere cancels it. Press feedback:
// a colour tint of the target graphic (multiplied into Graphic::tint) and a scale toward
// pressedScale, both eased over fadeDuration in unscaled time.
//
//   auto& b = go.AddComponent<eng::Button>();    // on an object with a RectTransform and Image
//   b.onClick.AddListener([] { ... });
//
// Not interactable (itself, or through a CanvasGroup): dimmed to disabledColor, no click,
// no scale; pointer events still reach derived buttons, which may react (a refusal sound).
// The scale is written only while feedback runs, and restored exactly afterwards, so scale
// tweens of the button work between presses.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  bool colorTint = true;
  glm::vec4 normalColor{1.f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.75f};
  float fadeDuration = 0.1f;  // seconds, unscaled
  float pressedScale = 0.95f; // 1 turns scale feedback off
  UiEvent<> onClick;

  bool IsInteractable() const;
  // Held down on the button with the pointer over it.
  bool isPressed() const { return pressed_ && inside_; }
  // The graphic tinted; by default the one on this object.
  void SetTargetGraphic(Graphic* g) { target_ = WeakRef<Graphic>(g); }
  Graphic* targetGraphic() const;

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  glm::vec4 TargetTint() const;
  WeakRef<Graphic> target_;
  bool pressed_ = false, inside_ = false;
  float press_ = 0.f;            // 0 = at rest, 1 = fully pressed (scale feedback)
  glm::vec3 restScale_{1.f};     // scale when the feedback began
};

}  // namespace eng
