#pragma once
// ToggleButton: an on/off setting shown as one of two sprites on an image; a click flips the
// setting and the sprite. ButtonSound and ButtonVibrate bind it to the player's sound and
// vibration settings. It shows the current state when it starts.
//
//   auto& t = go.AddComponent<tt::ButtonSound>();   // beside a CustomBaseButton
//   t.spriteOn = "volume-up";  t.spriteOff = "volume-off";
//
// The image is the one on the toggle's object unless `icon` names another.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Image;
}

namespace tt {

class ToggleButton : public eng::Component, public eng::PointerHandler {
 public:
  std::string spriteOn, spriteOff;
  eng::Image* icon = nullptr;

  virtual bool IsOn() const = 0;
  // Flips the setting and shows it.
  void Toggle();
  void Show();
  void OnPointerClick(const eng::PointerEvent&) override;

 protected:
  virtual void SetOn(bool on) = 0;
  void Start() override;
};

}  // namespace tt
