#pragma once
// VibrateButton: the sliding switch of the player's vibration setting (profile key
// "vibrate"); switching it on gives one light vibration at once.
#include "widgets/SwitchButton.h"

namespace tt {

class VibrateButton : public SwitchButton {
 public:
  bool IsOn() const override;

 protected:
  void SetOn(bool on) override;
};

}  // namespace tt
