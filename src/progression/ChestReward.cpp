/*
 * Separates the random draw from the case table, so a stored reward can be rebuilt from the same
 * three inputs.
 */
#include "progression/ChestReward.h"

#include "engine/core/Random.h"
#include "engine/core/Strings.h"

namespace tt {

ChestReward ChestReward::Draw() {
  // The upper bound is exclusive, hence the + 1 here and the 4 below for cases 1 to 3.
  const int coins = eng::Random::Range(kMinCoins, kMaxCoins + 1);
  const int caseIndex = eng::Random::Range(1, 4);
  const bool flip = eng::Random::value() > 0.5f;
  return FromDraw(coins, caseIndex, flip);
}

ChestReward ChestReward::FromDraw(int coins, int caseIndex, bool flip) {
  ChestReward r;
  r.coinReward = coins;
  r.caseIndex = caseIndex;
  switch (caseIndex) {
    case 1:
      if (flip) r.FreezeCount = r.MagnetCount = 1;
      else r.HintCount = r.ExtraTimeCount = 1;
      break;
    case 2: (flip ? r.FreezeCount : r.HintCount) = 2; break;
    default:
      // Any other index is stored as 3, keeping the slot getters consistent with the counts.
      r.caseIndex = 3;
      (flip ? r.MagnetCount : r.ExtraTimeCount) = 2;
      break;
  }
  return r;
}

std::string ChestReward::CoinText() const { return eng::Concat("+", coinReward); }
std::string ChestReward::SlotText() const { return caseIndex == 1 ? "+1" : "+2"; }

}  // namespace tt
