// Chests: progress display over a table of profiles, the reward's case table, claiming and
// crediting once, and a child process killed at random points between claim and credit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "progression/ChestClaim.h"
#include "progression/ChestProgress.h"
#include "progression/ChestReward.h"
#include "progression/ProfileJournal.h"
#include "support/GameHarness.h"
#include "support/KilledChild.h"

namespace tt {
namespace {

using eng::Prefs;

class ChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    GameData::Events().TrackEvent = [this](std::string_view e) { events.emplace_back(e); };
  }
  static void SetLevelIndex(int index) { Prefs::SetInt(GameData::KEY_LEVEL, index); }
  static int Boosters() {
    return GameData::GetHint() + GameData::GetFreeze() + GameData::GetMagnet() + GameData::GetTimeBooster();
  }

  test::GameHarness h;
  std::vector<std::string> events;
};

struct LevelChestCase {
  int levelIndex;
  int ordinal;  // "LevelChestReward"; 0 = never written
  const char* label;
  float fill;
  bool ready;
};

TEST_F(ChestTest, LevelChestDisplayOverLevels) {
  const LevelChestCase cases[] = {
      {0, 0, "1/5", 0.2f, false},   // new player at the tutorial
      {3, 0, "4/5", 0.8f, false},   //
      {4, 0, "5/5", 1.f, true},     // ready at level number 5
      {6, 1, "7/5", 1.f, true},     // skipped claiming at 5: still ready, bar full
      {9, 2, "10/10", 1.f, true},   //
      {9, 3, "10/15", 0.f, false},  // just claimed at 10
      {12, 3, "13/15", 0.6f, false},
      {6, 2, "7/10", 0.4f, false},  // claimed at 7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetLevelIndex(c.levelIndex);
    if (c.ordinal) Prefs::SetInt(GameData::KEY_LEVEL_CHEST_REWARD, c.ordinal);
    else Prefs::DeleteKey(GameData::KEY_LEVEL_CHEST_REWARD);
    const ChestProgress p = ChestProgress::LevelChest();
    EXPECT_EQ(p.Label(), c.label);
    EXPECT_NEAR(p.fill, c.fill, 1e-6f);
    EXPECT_EQ(p.ready, c.ready);
  }
}

TEST_F(ChestTest, StarChestIsReadyAtExactlyAThousand) {
  GameData::IncreaseStarChestProgress(990);
  EXPECT_FALSE(ChestProgress::StarChest().ready);
  EXPECT_NEAR(ChestProgress::StarChest().fill, 0.99f, 1e-6f);
  GameData::IncreaseStarChestProgress(25);
  const ChestProgress p = ChestProgress::StarChest();
  EXPECT_TRUE(p.ready);
  EXPECT_EQ(p.Label(), "1000/1000");
  EXPECT_EQ(p.fill, 1.f);
}

TEST_F(ChestTest, CaseTableGivesTwoBoostersInTheRightSlots) {
  struct Row {
    int caseIndex;
    bool flip;
    int hint, freeze, magnet, extra;
    bool first, second;
    float width;
    const char* slotText;
  };
  const Row rows[] = {
      {1, true, 0, 1, 1, 0, true, true, 790.f, "+1"}, {1, false, 1, 0, 0, 1, true, true, 790.f, "+1"},
      {2, true, 0, 2, 0, 0, true, false, 570.f, "+2"}, {2, false, 2, 0, 0, 0, true, false, 570.f, "+2"},
      {3, true, 0, 0, 2, 0, false, true, 570.f, "+2"}, {3, false, 0, 0, 0, 2, false, true, 570.f, "+2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.caseIndex << (r.flip ? " flip" : ""));
    const ChestReward w = ChestReward::FromDraw(12, r.caseIndex, r.flip);
    EXPECT_EQ(w.HintCount, r.hint);
    EXPECT_EQ(w.FreezeCount, r.freeze);
    EXPECT_EQ(w.MagnetCount, r.magnet);
    EXPECT_EQ(w.ExtraTimeCount, r.extra);
    EXPECT_EQ(w.ShowsFirstSlot(), r.first);
    EXPECT_EQ(w.ShowsSecondSlot(), r.second);
    EXPECT_EQ(w.PanelWidth(), r.width);
    EXPECT_EQ(w.SlotText(), r.slotText);
    EXPECT_EQ(w.CoinText(), "+12");
  }
  // The slot pictures follow what the slot holds.
  EXPECT_EQ(ChestReward::FromDraw(6, 1, true).FirstSlotBooster(), BoosterType::Freeze);
  EXPECT_EQ(ChestReward::FromDraw(6, 1, true).SecondSlotBooster(), BoosterType::Magnet);
  EXPECT_EQ(ChestReward::FromDraw(6, 1, false).FirstSlotBooster(), BoosterType::Hint);
  EXPECT_EQ(ChestReward::FromDraw(6, 1, false).SecondSlotBooster(), BoosterType::ExtraTime);
}

TEST_F(ChestTest, DrawsCoverTheWholeRangeAndEveryCase) {
  std::set<int> coins, shapes;
  int perCase[4] = {0, 0, 0, 0};
  for (int i = 0; i < 3000; ++i) {
    const ChestReward r = ChestReward::Draw();
    ++perCase[r.caseIndex];
    ASSERT_GE(r.coinReward, 6);
    ASSERT_LE(r.coinReward, 19);
    ASSERT_EQ(r.BoosterTotal(), 2);
    coins.insert(r.coinReward);
    shapes.insert(r.caseIndex * 10 + (r.FreezeCount + r.MagnetCount > 0 ? 1 : 0));
  }
  EXPECT_EQ(coins.size(), 14u);   // 6..19
  EXPECT_EQ(shapes.size(), 6u);   // three cases, both sides of the coin
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(perCase[c], 1000, 120) << "case " << c;  // equally likely
  eng::Random::Seed(77);
  const ChestReward a = ChestReward::Draw();
  eng::Random::Seed(77);
  const ChestReward b = ChestReward::Draw();
  EXPECT_EQ(a.coinReward, b.coinReward);
  EXPECT_EQ(a.caseIndex, b.caseIndex);
  EXPECT_EQ(a.HintCount, b.HintCount);
}

TEST_F(ChestTest, LevelChestClaimMovesTheTargetAndCreditsOnce) {
  SetLevelIndex(6);  // level number 7, chest ready since 5
  const int gems = GameData::GetGem(), boosters = Boosters();
  const auto r = ChestClaim::Claim(false);
  ASSERT_TRUE(r);
  EXPECT_FALSE(ChestClaim::Claim(false));  // second tap in the same frame
  EXPECT_EQ(ChestProgress::LevelChest().Label(), "7/10");
  EXPECT_EQ(Boosters(), boosters);  // nothing credited before the claim press
  ASSERT_TRUE(ChestClaim::Pending());
  EXPECT_EQ(ChestClaim::Pending()->coinReward, r->coinReward);

  const auto credited = ChestClaim::Credit();
  ASSERT_TRUE(credited);
  EXPECT_FALSE(ChestClaim::Credit());  // claim pressed twice
  EXPECT_EQ(GameData::GetGem(), gems + r->coinReward);
  EXPECT_EQ(Boosters(), boosters + 2);
  EXPECT_FALSE(ChestClaim::Pending());
  EXPECT_FALSE(Prefs::HasKey(ProfileJournal::kKey));
  EXPECT_EQ(events, (std::vector<std::string>{ChestClaim::kClaimLevelChestEvent}));
}

// Both chests ready: while the first one's reward waits for its claim press, the other
// chest cannot be opened over it (its reward would replace the one waiting).
TEST_F(ChestTest, ASecondChestWaitsUntilThePendingRewardIsCredited) {
  SetLevelIndex(6);
  GameData::IncreaseStarChestProgress(1000);
  const auto first = ChestClaim::Claim(false);
  ASSERT_TRUE(first);
  EXPECT_FALSE(ChestClaim::Claim(true));
  EXPECT_EQ(GameData::GetStarChestProgress(), 1000) << "the star chest stays full, unopened";
  EXPECT_FALSE(ChestClaim::PendingIsStarChest());
  EXPECT_EQ(ChestClaim::Pending()->coinReward, first->coinReward);
  ASSERT_TRUE(ChestClaim::Credit());
  ASSERT_TRUE(ChestClaim::Claim(true));
  EXPECT_TRUE(ChestClaim::PendingIsStarChest());
}

TEST_F(ChestTest, StarChestClaimEmptiesProgressAndNeedsAFullChest) {
  GameData::IncreaseStarChestProgress(999);
  EXPECT_FALSE(ChestClaim::Claim(true));
  GameData::IncreaseStarChestProgress(1);
  ASSERT_TRUE(ChestClaim::Claim(true));
  EXPECT_TRUE(ChestClaim::PendingIsStarChest());
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  ASSERT_TRUE(ChestClaim::Credit());
  EXPECT_EQ(events.back(), ChestClaim::kClaimStarChestEvent);
}

TEST_F(ChestTest, RecoverCreditsARewardLeftPendingAndCompletesAClaimCutShort) {
  // The popup was open when the game died: the reward is paid at the next start.
  SetLevelIndex(4);
  const int gems = GameData::GetGem(), boosters = Boosters();
  const auto r = ChestClaim::Claim(false);
  ASSERT_TRUE(r);
  EXPECT_FALSE(ChestClaim::PendingIsStarChest());
  ChestClaim::Recover();
  EXPECT_EQ(Prefs::GetInt(GameData::KEY_CLAIM_LEVEL_CHEST_TIME), 1);  // recorded once, not again
  EXPECT_EQ(GameData::GetGem(), gems + r->coinReward);
  EXPECT_EQ(Boosters(), boosters + 2);
  EXPECT_FALSE(ChestClaim::Pending());

  // Died after storing the pending reward, before the claim was recorded.
  GameData::IncreaseStarChestProgress(1000);
  Prefs::SetString(ChestClaim::kPendingKey, R"({"star":true,"claimsBefore":0,"coin":9,"case":2,"freeze":2})");
  ChestClaim::Recover();
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  EXPECT_EQ(Prefs::GetInt(GameData::KEY_CLAIM_STAR_CHEST_TIME), 1);
  EXPECT_EQ(GameData::GetGem(), gems + r->coinReward + 9);
  ChestClaim::Recover();  // nothing left to do
  EXPECT_EQ(Prefs::GetInt(GameData::KEY_CLAIM_STAR_CHEST_TIME), 1);
  EXPECT_EQ(GameData::GetGem(), gems + r->coinReward + 9);
}

TEST_F(ChestTest, TamperedPendingRecordPaysOneValidReward) {
  const int gems = GameData::GetGem(), boosters = Boosters();
  Prefs::SetInt(GameData::KEY_CLAIM_LEVEL_CHEST_TIME, 1);
  Prefs::SetString(ChestClaim::kPendingKey, R"({"star":false,"claimsBefore":0,"coin":100000,"case":9,"hint":50})");
  ChestClaim::Recover();
  EXPECT_EQ(GameData::GetGem(), gems + ChestReward::kMaxCoins);
  EXPECT_EQ(Boosters(), boosters + 2);
  Prefs::SetString(ChestClaim::kPendingKey, "not json");
  EXPECT_FALSE(ChestClaim::Pending());
  EXPECT_FALSE(Prefs::HasKey(ChestClaim::kPendingKey));
}

// The child claims and credits chests in a loop (alternating level and star chest, making
// each ready first) and is killed at a random moment. After Recover, every claim the store
// recorded has paid exactly one reward: two boosters and 6..19 coins each, none lost, none
// twice, nothing left pending.
TEST_F(ChestTest, KilledBetweenClaimAndCreditNeverLosesOrDoublesAReward) {
  Prefs::Close();  // a connection must not cross fork()
  std::mt19937 rng(42);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(test::KilledMidway(rng, 300, 30000, [&] {
      if (!Prefs::Open(h.saveDir())) _exit(3);
      eng::Random::Seed(1000 + round);
      ChestClaim::Recover();
      for (int i = 0;; ++i) {
        const bool star = i % 2 == 1;
        if (star) GameData::IncreaseStarChestProgress(1000);
        else Prefs::SetInt(GameData::KEY_LEVEL, 5 * GameData::GetLevelChestRewardNext() - 1);
        if (!ChestClaim::Claim(star) || !ChestClaim::Credit()) _exit(4);
      }
    }));

    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    ChestClaim::Recover();
    const int claims = Prefs::GetInt(GameData::KEY_CLAIM_LEVEL_CHEST_TIME) + Prefs::GetInt(GameData::KEY_CLAIM_STAR_CHEST_TIME);
    EXPECT_EQ(Boosters(), 16 + 2 * claims);  // a new player's 5 + 5 + 3 + 3
    EXPECT_GE(GameData::GetGem(), ChestReward::kMinCoins * claims);
    EXPECT_LE(GameData::GetGem(), ChestReward::kMaxCoins * claims);
    EXPECT_FALSE(Prefs::HasKey(ChestClaim::kPendingKey));
    EXPECT_FALSE(Prefs::HasKey(ProfileJournal::kKey));
    Prefs::Close();
  }
}

}  // namespace
}  // namespace tt
