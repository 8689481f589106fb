#pragma once
// FreezeBoosterButton: the in-level Freeze button; its count is the player's freeze stock.
// While the clock stands frozen the button cannot be pressed, whatever its state.
#include "board/BoosterButton.h"

namespace tt {

class FreezeBoosterButton : public BoosterButton {
 public:
  int GetBoosterCount() override;
  void UpdateState() override;
};

}  // namespace tt
