#pragma once
// ChestProgress: what the home screen shows for the two chests, computed from the profile.
// The level chest opens every LEVEL_CHEST_REWARD_TIME level numbers, the star chest at
// STAR_CHEST_REWARD_TIME stars.
//
//   ChestProgress c = ChestProgress::LevelChest();
//   label->SetText(c.Label());      // "7/10"
//   bar->SetFillAmount(c.fill);     // 0..1
//   button->SetInteractable(c.ready);
//
// Values only: the screen owns the pulse, the looks and the claim (ChestClaim).
#include <string>

namespace tt {

struct ChestProgress {
  int value = 0;    // level number, or stars collected
  int target = 0;   // level number or stars at which the chest opens
  float fill = 0;   // progress bar, clamped to 0..1
  bool ready = false;

  std::string Label() const;

  // Level number n = level index + 1, target m = 5 x "LevelChestReward"; the bar covers the
  // last five levels before m.
  static ChestProgress LevelChest();
  static ChestProgress StarChest();
};

}  // namespace tt
