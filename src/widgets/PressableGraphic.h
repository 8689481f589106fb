#pragma once
// PressableGraphic: press feedback for a button drawn as a raised shape — the shared part of
// AdvancedButton and GButton. It sits beside an engine button on the same object and, while
// that button is interactable, a press moves `graphic` down by yOffset (the face sinks onto
// its shadow), plays "Button2", vibrates lightly and cross-fades the `tints` to tintColor in
// 0.1 s; the release puts it all back. The derived buttons add their scale step and what a
// refused press does.
//
//   auto& g = go.AddComponent<tt::GButton>();   // beside an eng::Button (or CustomBaseButton)
//   g.graphic = &face;                          // the part that moves
//   g.tints = {&faceImage};
//
// The rest position is the graphic's anchored position when the component starts. Without
// a button on the object it counts as always interactable.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Graphic;
class RectTransform;
}  // namespace eng

namespace tt {

class PressableGraphic : public eng::Component, public eng::PointerHandler {
 public:
  static constexpr float kFadeSeconds = 0.1f;

  eng::RectTransform* graphic = nullptr;
  bool canVibrate = true;
  bool canPlaySoundActive = true;
  bool canPlaySoundInActive = true;
  bool isShadowLike = true;
  float yOffset = 22.f;  // canvas units
  bool canTintGraphics = true;
  glm::vec4 tintColor{0.85f, 0.85f, 0.85f, 1.f};
  std::vector<eng::Graphic*> tints;
  bool pressedDown = false;

  bool IsInteractable() const;
  void OnPointerDown(const eng::PointerEvent&) override;
  void OnPointerUp(const eng::PointerEvent&) override;

 protected:
  void Start() override;
  // The press and release feedback, shared by the derived buttons.
  void PressFeedback();
  void ReleaseFeedback();
  virtual void ScaleIn() {}
  virtual void ScaleOut() {}
  virtual void OnRefusedPress() {}

 private:
  glm::vec2 _restPosition{0.f};
  std::vector<glm::vec4> _initialTints;
};

}  // namespace tt
