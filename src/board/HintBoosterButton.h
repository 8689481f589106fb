#pragma once
// HintBoosterButton: the in-level Hint button; its count is the player's hint stock.
#include "board/BoosterButton.h"

namespace tt {

class HintBoosterButton : public BoosterButton {
 public:
  int GetBoosterCount() override;
  void UpdateState() override { BoosterButton::UpdateState(); }
};

}  // namespace tt
