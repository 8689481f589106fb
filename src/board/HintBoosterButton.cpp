/*
 * Shows the player's stored hint stock as the button's count.
 */
#include "board/HintBoosterButton.h"

#include "persistence/GameData.h"

namespace tt {

int HintBoosterButton::GetBoosterCount() { return GameData::GetHint(); }

}  // namespace tt
