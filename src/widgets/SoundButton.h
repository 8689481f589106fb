#pragma once
// SoundButton: the sliding switch of the player's sound setting (profile key "sound"). Each
// flip plays the toggle click ("button") through the native sound pool, after the setting
// has changed — so switching sound on is heard and switching it off is not.
#include "widgets/SwitchButton.h"

namespace tt {

class SoundButton : public SwitchButton {
 public:
  bool IsOn() const override;

 protected:
  void SetOn(bool on) override;
};

}  // namespace tt
