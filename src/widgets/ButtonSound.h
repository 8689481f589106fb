#pragma once
// ButtonSound: the sprite toggle of the player's sound setting (profile key "sound").
#include "widgets/ToggleButton.h"

namespace tt {

class ButtonSound : public ToggleButton {
 public:
  bool IsOn() const override;

 protected:
  void SetOn(bool on) override;
};

}  // namespace tt
