#pragma once
// FreezeBoosterButton: the in-level Freeze button; its count is the player's freeze stock.
#include "board/BoosterButton.h"

namespace tt {

class FreezeBoosterButton : public BoosterButton {
 public:
  int GetBoosterCount() override;
  void UpdateState() override { BoosterButton::UpdateState(); }
};

}  // namespace tt
