#include "board/FreezeBoosterButton.h"

#include "board/ClockController.h"
#include "persistence/GameData.h"

namespace tt {

int FreezeBoosterButton::GetBoosterCount() { return GameData::GetFreeze(); }

void FreezeBoosterButton::UpdateState() {
  BoosterButton::UpdateState();
  if (ClockController* clock = ClockController::I())
    if (clock->IsFreeze()) SetInteractable(false);
}

}  // namespace tt
