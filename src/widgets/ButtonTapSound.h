#pragma once
// ButtonTapSound: press feedback for anything pressable that is not one of the game's own
// buttons: on pointer down it plays "Button2" and gives a light vibration (the vibration
// setting still decides).
//
//   go.AddComponent<tt::ButtonTapSound>().vibrateByDefault = false;
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace tt {

class ButtonTapSound : public eng::Component, public eng::PointerHandler {
 public:
  bool playSoundByDefault = true;
  bool vibrateByDefault = true;

  void OnPointerDown(const eng::PointerEvent&) override;
};

}  // namespace tt
