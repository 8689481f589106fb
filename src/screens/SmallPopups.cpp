/*
 * Builds four popups into the given scene and returns their addresses in a fixed order, without
 * owning them.
 */
#include "screens/SmallPopups.h"

#include "screens/StateAdbreak.h"
#include "screens/StatePause.h"
#include "screens/StateRating.h"
#include "screens/StateSetting.h"

namespace tt {

std::vector<GameState*> SmallPopups::Build(eng::Scene& scene) {
  return {&StatePause::Build(scene), &StateSetting::Build(scene), &StateRating::Build(scene),
          &StateAdbreak::Build(scene)};
}

}  // namespace tt
