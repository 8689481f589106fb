#pragma once
// ButtonVibrate: the sprite toggle of the player's vibration setting (profile key
// "vibrate"); switching it on gives one light vibration at once, so the player feels it.
#include "widgets/ToggleButton.h"

namespace tt {

class ButtonVibrate : public ToggleButton {
 public:
  bool IsOn() const override;

 protected:
  void SetOn(bool on) override;
};

}  // namespace tt
