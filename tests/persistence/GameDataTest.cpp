// Player profile over the preferences store: defaults, exact keys, flags as 1/0, and the
// profile's own analytics reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace tt {
namespace {

using eng::Prefs;

// Drives the player profile through GameData's static calls and checks both what the getters
// return and the raw integers stored under each key. The fixture opens the preferences store in
// the harness's save folder and replaces the profile's reporting callbacks with ones that append a
// line of text to one shared list, so a test can compare reports and their order in a single
// check. States that ordinary play would hardly reach, such as a negative level, are planted
// directly with Prefs::SetInt before the getter or the increase under test runs.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    // The reference changes GameData's own callbacks, not a copy. Each lambda captures this, so
    // none may run once the fixture is gone.
    auto& ev = GameData::Events();
    // The currency is copied into a std::string, so the recorded line does not depend on the
    // caller's buffer. An earning of 120 is recorded as "earn 120 coin".
    ev.EarnVirtualCurrency = [this](int n, std::string_view cur) { events.push_back("earn " + std::to_string(n) + " " + std::string(cur)); };
    ev.SpendVirtualCurrency = [this](int n, std::string_view cur, std::string_view item) {
      events.push_back("spend " + std::to_string(n) + " " + std::string(cur) + " " + std::string(item));
    };
    ev.LogSession = [this](int n) { events.push_back("session " + std::to_string(n)); };
    ev.TrackEvent = [this](std::string_view name) { events.emplace_back(name); };
  }

  test::GameHarness h;
  std::vector<std::string> events;
};

TEST_F(GameDataTest, NewPlayerProfile) {
  // With nothing stored, each getter has to supply its own default. The level is an index from 0,
  // so 0 means level number 1.
  EXPECT_EQ(GameData::GetCurrentLevel(), 0);
  EXPECT_EQ(GameData::GetGem(), 0);
  EXPECT_EQ(GameData::GetHint(), 5);
  EXPECT_EQ(GameData::GetFreeze(), 5);
  EXPECT_EQ(GameData::GetMagnet(), 3);
  EXPECT_EQ(GameData::GetTimeBooster(), 3);
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 1);
  EXPECT_TRUE(GameData::GetIsSound());
  EXPECT_TRUE(GameData::GetIsVibrate());
  EXPECT_FALSE(GameData::IsLoginedLB());
  EXPECT_FALSE(GameData::UsedToUseHint());
  EXPECT_FALSE(GameData::HasSaveGame());
}

TEST_F(GameDataTest, WritesLandUnderTheExactKeys) {
  GameData::IncreaseHint(2);
  GameData::IncreaseMagnet(-1);
  GameData::IncreaseExtraTime(1);
  // Adding zero still has to write: the key must appear with the default 5.
  GameData::IncreaseFreeze(0);
  GameData::IncreaseStartIndex(36);
  GameData::SetIsSound(false);
  GameData::SetIsViBrate(false);
  GameData::LoginLB();
  GameData::SaveUsedTouseFreeze();
  GameData::SetTrackFacebookSpendCredits();
  // Expected values are the defaults plus the change: hint 5 + 2 = 7, magnet 3 - 1 = 2, time
  // booster 3 + 1 = 4. The fallback -1 matches none of them, so a key that was not written fails
  // the check.
  EXPECT_EQ(Prefs::GetInt("hint", -1), 7);
  EXPECT_EQ(Prefs::GetInt("magnet", -1), 2);
  EXPECT_EQ(Prefs::GetInt("timeBooster", -1), 4);
  EXPECT_EQ(Prefs::GetInt("freeze", -1), 5);
  EXPECT_EQ(Prefs::GetInt("startIndex", -1), 36);
  EXPECT_EQ(Prefs::GetInt("sound", -1), 0);
  EXPECT_EQ(Prefs::GetInt("vibrate", -1), 0);
  EXPECT_EQ(Prefs::GetInt("isLoginLB", -1), 1);
  EXPECT_EQ(Prefs::GetInt("usedFreeze", -1), 1);
  EXPECT_EQ(Prefs::GetInt("DidTrackFacebookSpendCredits", -1), 1);
  GameData::NotLoginLB();
  EXPECT_EQ(Prefs::GetInt("isLoginLB", -1), 0);
  // A flag is true exactly when it is 1.
  Prefs::SetInt("sound", 2);
  EXPECT_FALSE(GameData::GetIsSound());
}

TEST_F(GameDataTest, ClearingALevelResetsItsFailures) {
  for (int i = 0; i < 3; ++i) GameData::IncreaseLevelFailCount();
  EXPECT_EQ(Prefs::GetInt(GameData::keyLevelFailCount), 3);
  // One call does both jobs: it moves the index from 0 to 1 and sets the three counted failures
  // back to 0.
  GameData::IncreaseLevel();
  EXPECT_EQ(GameData::GetLevelFailCount(), 0);
  EXPECT_EQ(GameData::GetCurrentLevel(), 1);
}

TEST_F(GameDataTest, CoinsReportOneEventEach) {
  // A zero amount is still reported, as an earning. A negative one is reported as spending, with
  // the sign dropped and the item named, and the balance ends at 0 + 120 - 50 = 70.
  GameData::IncreaseGem(0, "Unknown");
  GameData::IncreaseGem(120, "Unknown");
  GameData::IncreaseGem(-50, "SkipLevel");
  EXPECT_EQ(GameData::GetGem(), 70);
  EXPECT_EQ(events, (std::vector<std::string>{"earn 0 coin", "earn 120 coin", "spend 50 coin SkipLevel"}));
}

TEST_F(GameDataTest, StarChestProgressIsCappedAndClaimsReportEveryFourth) {
  GameData::IncreaseStarChestProgress(990);
  // 990 + 25 would be 1015, so this call has to stop at the cap of 1000.
  GameData::IncreaseStarChestProgress(25);
  EXPECT_EQ(GameData::GetStarChestProgress(), 1000);
  // Claims 4, 8, 12, 16 and 20 report; the 21st shows that a claim between multiples of four stays
  // silent.
  for (int i = 0; i < 21; ++i) GameData::ResetStarChestProgress();
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"ua_claim_star_chest_4", "ua_claim_star_chest_8", "ua_claim_star_chest_12",
                                              "ua_claim_star_chest_16", "ua_claim_star_chest_20"}));
}

TEST_F(GameDataTest, LevelChestClaim) {
  Prefs::SetInt("level", 11);  // level number 12
  Prefs::SetInt("LevelChestReward", 2);
  GameData::OnClaimLevelChest();
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 3);  // next chest at level number 15
  // With the claim above this makes 12. Even claims report up to 10, but the twelfth adds no
  // event, so the expected list ends at 10 while the stored count goes on.
  for (int i = 0; i < 11; ++i) GameData::OnClaimLevelChest();
  EXPECT_EQ(Prefs::GetInt("ClaimLevelChestTime"), 12);
  EXPECT_EQ(events, (std::vector<std::string>{"ua_claim_level_chest_2", "ua_claim_level_chest_4", "ua_claim_level_chest_6",
                                              "ua_claim_level_chest_8", "ua_claim_level_chest_10"}));
}

TEST_F(GameDataTest, SessionsAndSpendCredits) {
  GameData::IncreaseSession();
  GameData::IncreaseSession();
  EXPECT_EQ(events, (std::vector<std::string>{"session 1", "session 2"}));
  GameData::AddSpendCredits(200);
  GameData::AddSpendCredits(150);
  EXPECT_EQ(Prefs::GetInt("spendCredits"), 350);
}

TEST_F(GameDataTest, SavedLevelSlot) {
  GameData::SaveGame(R"({"level":3})");
  EXPECT_TRUE(GameData::HasSaveGame());
  EXPECT_EQ(Prefs::GetString("gameData"), R"({"level":3})");
  GameData::ClearSaveGame();
  EXPECT_FALSE(GameData::HasSaveGame());
  // Clearing removes the key itself instead of storing an empty text. Saving an empty text below
  // also counts as having no saved game.
  EXPECT_FALSE(Prefs::HasKey("gameData"));
  GameData::SaveGame("");
  EXPECT_FALSE(GameData::HasSaveGame());
}

TEST_F(GameDataTest, StoredCountersAreReadWithinTheirBounds) {
  // Each row pairs a raw stored value with the getter that must bring it into range. The smallest
  // int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  struct Case {
    const char* key;
    int stored;
    int (*get)();
    int read;
  } cases[] = {
      {GameData::KEY_LEVEL, 2147483647, &GameData::GetCurrentLevel, GameData::kMaxLevelIndex},
      {GameData::KEY_LEVEL, -5, &GameData::GetCurrentLevel, 0},
      {GameData::keyLevelFailCount, -1, &GameData::GetLevelFailCount, 0},
      {GameData::KEY_START_INDEX, 2147483647, &GameData::GetCurrentStartIndex, GameData::kMaxStartIndex},
      {GameData::KEY_START_INDEX, -40, &GameData::GetCurrentStartIndex, 0},
      {GameData::KEY_DIAMOND, -2147483647 - 1, &GameData::GetGem, 0},
      {GameData::KEY_DIAMOND, 2147483647, &GameData::GetGem, GameData::kMaxAmount},
      {GameData::KEY_HINT, -3, &GameData::GetHint, 0},
      {GameData::KEY_TIME_BOOSTER, 2147483647, &GameData::GetTimeBooster, GameData::kMaxAmount},
  };
  for (const Case& c : cases) {
    eng::StaticState::ResetAll();  // a new run: each key warns once per run
    ASSERT_TRUE(Prefs::Open(h.saveDir()));
    Prefs::SetInt(c.key, c.stored);
    test::LogCapture log;
    EXPECT_EQ(c.get(), c.read) << c.key << " " << c.stored;
    // The second read must give the same bounded value without a second warning, which is why the
    // count below is 1 after two reads.
    EXPECT_EQ(c.get(), c.read);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, eng::Concat("profile: stored \"", c.key, "\" ", c.stored, " is outside")), 1u);
  }
  {
    // The last row reset the run and warned about the time booster only, so the hint key has not
    // used up its one warning. Silence here therefore comes from 4 being within bounds.
    Prefs::SetInt(GameData::KEY_HINT, 4);
    test::LogCapture log;
    EXPECT_EQ(GameData::GetHint(), 4);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u) << "values within bounds read silently";
  }
  GameData::SetLevelFailCount(-3);
  EXPECT_EQ(Prefs::GetInt(GameData::keyLevelFailCount, -1), 0);
  GameData::SetLevelFailCount(0);
  EXPECT_EQ(Prefs::GetInt(GameData::keyLevelFailCount, -1), 0);
  // Sums saturate at the bounds instead of wrapping.
  Prefs::SetInt(GameData::KEY_LEVEL, 2147483647);
  GameData::IncreaseLevel();
  EXPECT_EQ(Prefs::GetInt(GameData::KEY_LEVEL), GameData::kMaxLevelIndex);
  Prefs::SetInt(GameData::KEY_LEVEL, -5);
  // The stored -5 is read as 0 before the step, so the result is 1 and not -4.
  GameData::IncreaseLevel();
  EXPECT_EQ(GameData::GetCurrentLevel(), 1);
  EXPECT_EQ(GameData::LevelAfter(GameData::kMaxLevelIndex), GameData::kMaxLevelIndex);
  EXPECT_EQ(GameData::LevelAfter(7), 8);
  Prefs::SetInt(GameData::KEY_START_INDEX, GameData::kMaxStartIndex - 1);
  // StartIndexAfter only computes: the stored index stays at the maximum minus 1, so this call and
  // the next start from the same value.
  EXPECT_EQ(GameData::StartIndexAfter(1), GameData::kMaxStartIndex);
  EXPECT_EQ(GameData::StartIndexAfter(-1), GameData::kMaxStartIndex - 2);
  EXPECT_EQ(GameData::StartIndexAfter(2147483647), GameData::kMaxStartIndex) << "no wrap";
  GameData::IncreaseStartIndex(2147483647);
  EXPECT_EQ(GameData::GetCurrentStartIndex(), GameData::kMaxStartIndex);
  Prefs::SetInt(GameData::KEY_DIAMOND, 10);
  // 10 - 50 stops at 0 instead of leaving a debt, and the huge earning that follows stops at
  // kMaxAmount.
  GameData::IncreaseGem(-50, "SkipLevel");
  EXPECT_EQ(GameData::GetGem(), 0);
  GameData::IncreaseGem(2147483647, "Unknown");
  EXPECT_EQ(GameData::GetGem(), GameData::kMaxAmount);
}

TEST_F(GameDataTest, ValuesSurviveAReopenOfTheStore) {
  GameData::IncreaseGem(40, "Unknown");
  GameData::IncreaseLevel();
  // Closing and reopening the same folder stands for the next start of the game, so the values
  // must have reached the store.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(h.saveDir()));
  EXPECT_EQ(GameData::GetGem(), 40);
  EXPECT_EQ(GameData::GetCurrentLevel(), 1);
}

}  // namespace
}  // namespace tt
