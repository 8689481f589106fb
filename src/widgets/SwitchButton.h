#pragma once
// SwitchButton: an on/off setting drawn as a sliding switch — a rounded track that turns
// onColor or offColor and a knob that slides to the right (on) or left (off) end in
// kSlideSeconds; a click flips the setting. SoundButton and VibrateButton bind it to the
// player's sound and vibration settings. It shows the current state, without sliding, when
// it starts.
//
//   auto& s = track.gameObject().AddComponent<tt::SoundButton>();   // beside a CustomBaseButton
//   s.knob = &knobRect;   // a child of the track, anchored at its centre
//
// The knob travels between ±knobTravel / 2 on x (canvas units). The track is the image on the
// switch's object unless `track` names another.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenId.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace tt {

class SwitchButton : public eng::Component, public eng::PointerHandler {
 public:
  static constexpr float kSlideSeconds = 0.15f;

  eng::Image* track = nullptr;
  eng::RectTransform* knob = nullptr;
  float knobTravel = 100.f;
  glm::vec4 onColor{0.30f, 0.78f, 0.40f, 1.f};
  glm::vec4 offColor{0.72f, 0.72f, 0.76f, 1.f};

  virtual bool IsOn() const = 0;
  void Toggle();
  // Shows the current state; animate slides the knob and fades the track.
  void Show(bool animate);
  void OnPointerClick(const eng::PointerEvent&) override;

 protected:
  virtual void SetOn(bool on) = 0;
  void Start() override;
};

}  // namespace tt
