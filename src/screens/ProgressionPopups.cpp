/*
 * Builds six popups into the given scene and returns their addresses in a fixed order; the vector
 * holds plain pointers and owns none of the popups behind them.
 */
#include "screens/ProgressionPopups.h"

#include "screens/StateLeaderboard.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "screens/StateOpenChest.h"
#include "screens/StateShop.h"
#include "screens/StateShopBooster.h"

namespace tt {

std::vector<GameState*> ProgressionPopups::Build(eng::Scene& scene) {
  return {&StateOpenChest::Build(scene), &StateNewPackProgress::Build(scene), &StateNewPack::Build(scene),
          &StateShop::Build(scene),      &StateShopBooster::Build(scene),     &StateLeaderboard::Build(scene)};
}

}  // namespace tt
