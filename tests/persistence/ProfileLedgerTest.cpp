// The coin and booster ledger: every way the profile moves a balance keeps
// balance - gained + lost at the opening balance, clamped sums included.
#include "persistence/ProfileLedger.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

using eng::Prefs;

class ProfileLedgerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Prefs::Open(h.saveDir())); }
  test::GameHarness h;
};

// The steps share one profile and run in order, so each row's `gained` and `lost` are running
// totals for its key, not the effect of that row alone.
TEST_F(ProfileLedgerTest, EverySumIsAccountedForAgainstTheOpeningBalance) {
  struct Step {
    const char* what;
    const char* key;
    std::function<void()> run;
    int gained, lost;  // totals after the step
  };
  // The ledger books what really moved, not what was asked for. Coins go 50, then 30; a spend of
  // 100 finds only 30, so lost becomes 20 + 30 = 50. From 0 the cap then fits whole and the extra
  // 5 adds nothing. Hints go 5, 4, 0, so asking for 10 more books only 4.
  const Step steps[] = {
      {"coins earned", GameData::KEY_DIAMOND, [] { GameData::IncreaseGem(50, ""); }, 50, 0},
      {"coins spent", GameData::KEY_DIAMOND, [] { GameData::IncreaseGem(-20, "continue"); }, 50, 20},
      {"a spend past zero takes what there is", GameData::KEY_DIAMOND, [] { GameData::IncreaseGem(-100, "x"); }, 50, 50},
      {"an earn past the cap gives what fits", GameData::KEY_DIAMOND,
       [] { GameData::IncreaseGem(GameData::kMaxAmount, ""); GameData::IncreaseGem(5, ""); }, 50 + GameData::kMaxAmount, 50},
      {"a hint used", GameData::KEY_HINT, [] { GameData::IncreaseHint(-1); }, 0, 1},
      {"hints past zero", GameData::KEY_HINT, [] { GameData::IncreaseHint(-10); }, 0, 5},
      {"freeze bought", GameData::KEY_FREEZE, [] { GameData::IncreaseFreeze(3); }, 3, 0},
      {"magnet used", GameData::KEY_MAGNET, [] { GameData::IncreaseMagnet(-1); }, 0, 1},
      {"extra time given", GameData::KEY_TIME_BOOSTER, [] { GameData::IncreaseExtraTime(2); }, 2, 0},
      {"nothing moves", GameData::KEY_TIME_BOOSTER, [] { GameData::IncreaseExtraTime(0); }, 2, 0},
  };
  // Must hold one entry for each key in ProfileLedger::Balances(), in the same order, because the
  // loop below indexes both with `i`.
  const long long opening[] = {0, 5, 5, 3, 3};  // a new player's coins, hint, freeze, magnet, extra time
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(ProfileLedger::Gained(s.key), s.gained);
    EXPECT_EQ(ProfileLedger::Lost(s.key), s.lost);
    // Checks all balances after each step, so a movement booked under the wrong key shows up even
    // when the step's own totals look right.
    for (size_t i = 0; i < ProfileLedger::Balances().size(); ++i)
      EXPECT_EQ(ProfileLedger::Opening(ProfileLedger::Balances()[i]), opening[i]) << ProfileLedger::Balances()[i];
  }
}

}  // namespace
}  // namespace tt
