/*
 * Reads the freeze stock from GameData on each call, caching nothing.
 */
#include "board/FreezeBoosterButton.h"

#include "persistence/GameData.h"

namespace tt {

int FreezeBoosterButton::GetBoosterCount() { return GameData::GetFreeze(); }

}  // namespace tt
