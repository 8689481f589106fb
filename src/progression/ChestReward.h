#pragma once
// ChestReward: one chest's drawn reward and how the chest popup lays it out: a coin line and
// two booster slots. The first slot shows Hint or Freeze, the second Extra Time or Magnet.
//
//   ChestReward r = ChestReward::Draw();     // eng::Random, so --seed repeats it
//   coinText->SetText(r.CoinText());         // "+12"
//   if (r.ShowsFirstSlot()) { icon1 = r.FirstSlotBooster(); text1 = r.SlotText(); }
//
// Every draw gives 6..19 coins and two boosters: one each of two kinds (case 1) or two of
// one kind (cases 2 and 3). Crediting is ChestClaim's.
#include <string>

#include "common/SharedTypes.h"

namespace tt {

struct ChestReward {
  static constexpr int kMinCoins = 6;
  static constexpr int kMaxCoins = 19;                // inclusive
  static constexpr float kWideRewardPanel = 790.f;    // both slots shown
  static constexpr float kNarrowRewardPanel = 570.f;  // one slot shown

  int coinReward = 0;
  int caseIndex = 0;  // 1: both slots, one each; 2: first slot, two; 3: second slot, two
  int HintCount = 0;
  int FreezeCount = 0;
  int MagnetCount = 0;
  int ExtraTimeCount = 0;

  static ChestReward Draw();
  // The case table: caseIndex 1..3 and the coin flip (a random value above 0.5).
  static ChestReward FromDraw(int coins, int caseIndex, bool flip);

  int BoosterTotal() const { return HintCount + FreezeCount + MagnetCount + ExtraTimeCount; }
  bool ShowsFirstSlot() const { return caseIndex != 3; }
  bool ShowsSecondSlot() const { return caseIndex != 2; }
  BoosterType FirstSlotBooster() const { return FreezeCount > 0 ? BoosterType::Freeze : BoosterType::Hint; }
  BoosterType SecondSlotBooster() const { return MagnetCount > 0 ? BoosterType::Magnet : BoosterType::ExtraTime; }
  float PanelWidth() const { return caseIndex == 1 ? kWideRewardPanel : kNarrowRewardPanel; }
  std::string CoinText() const;
  std::string SlotText() const;  // "+1" with both slots, "+2" with one
};

}  // namespace tt
