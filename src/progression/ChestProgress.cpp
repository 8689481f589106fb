/*
 * Builds a snapshot of either chest from the profile on each call, keeping no state, so a caller
 * asks again after progress changes.
 */
#include "progression/ChestProgress.h"

#include <algorithm>

#include "common/Constant.h"
#include "engine/core/Strings.h"
#include "persistence/GameData.h"

namespace tt {

std::string ChestProgress::Label() const { return eng::Concat(value, "/", target); }

ChestProgress ChestProgress::LevelChest() {
  constexpr int span = Constant::LEVEL_CHEST_REWARD_TIME;
  ChestProgress c;
  c.value = GameData::GetCurrentLevel() + 1;
  c.target = span * GameData::GetLevelChestRewardNext();
  // The cast avoids integer division. With a span of 5, level 7 and target 10 give (7 - 5) / 5 =
  // 0.4.
  c.fill = std::clamp(static_cast<float>(c.value - (c.target - span)) / span, 0.f, 1.f);
  c.ready = c.value >= c.target;
  return c;
}

ChestProgress ChestProgress::StarChest() {
  constexpr int full = Constant::STAR_CHEST_REWARD_TIME;
  ChestProgress c;
  c.value = GameData::GetStarChestProgress();
  c.target = full;
  c.fill = std::clamp(static_cast<float>(c.value) / full, 0.f, 1.f);
  c.ready = c.value == full;
  return c;
}

}  // namespace tt
