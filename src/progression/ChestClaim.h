#pragma once
// ChestClaim: claiming a ready chest and crediting its reward, safe against the process
// dying at any point in between.
//
//   if (auto r = ChestClaim::Claim(isStarChest)) open the chest popup showing *r;
//   ...claim button:  if (auto r = ChestClaim::Credit()) home->DoAnimIncreaseGem(r->coinReward);
//   ChestClaim::Recover();   // once at start, after the preferences store opens
//
// Claim draws the reward and stores it as pending ("PendingChestReward") before it records
// the claim in the profile (the next level-chest ordinal, or star progress back to 0). Credit
// adds the pending reward's boosters and coins and drops the pending record in one
// ProfileJournal change, so it pays once however often it is pressed. A process killed with
// the popup open does not forfeit the chest: Recover finishes a claim that was cut short and
// credits a reward that was never credited, so the player ends up exactly one reward richer
// per chest claimed.
//
// Coins are credited here, not by the screen's animation: the animation only shows them.
#include <optional>

#include "progression/ChestReward.h"

namespace tt {

class ChestClaim {
 public:
  static constexpr const char* kPendingKey = "PendingChestReward";
  // Analytics events of a credited chest.
  static constexpr const char* kClaimStarChestEvent = "ClaimStarChest";
  static constexpr const char* kClaimLevelChestEvent = "ClaimLevelChest";

  // The drawn reward, or nullopt when that chest is not ready or another reward is still
  // pending (so a second tap does nothing).
  static std::optional<ChestReward> Claim(bool isStarChest);
  // The claimed, not yet credited reward.
  static std::optional<ChestReward> Pending();
  static bool PendingIsStarChest();
  // Credits the pending reward once; nullopt when nothing is pending.
  static std::optional<ChestReward> Credit();
  // Completes what a killed process left: the journal, then a claim without its record,
  // then the reward without its credit.
  static void Recover();
};

}  // namespace tt
