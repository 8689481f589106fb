// Level parameters: the three layered sources, time offsets, bonus time, restart reduction,
// and the shipped built-in table.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/SaveDir.h"
#include "engine/core/StaticState.h"
#include "engine/storage/Prefs.h"
#include "levels/LevelHelper.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

class LevelHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    assets = h.saveDir() / "assets";
    std::filesystem::create_directories(assets);
    eng::Resources::SetRoot(assets);  // no built-in table unless a test writes one
  }
  void WriteBuiltIn(const std::string& text) { std::ofstream(assets / "DefaultLevelData.json") << text; }

  test::GameHarness h;
  std::filesystem::path assets;
};

TEST_F(LevelHelperTest, TutorialAnswersWithoutLoadingTables) {
  RemoteConfigMgr::customLevel = R"({"level":{"count":[99],"time":[99]}})";
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(0), 6);
  EXPECT_EQ(LevelHelper::GetTimeByLevel(0), 10000.f);
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(-3), 6);
  EXPECT_FALSE(LevelHelper::CustomLevelDataLoaded());
  EXPECT_FALSE(LevelHelper::DefaultLevelDataLoaded());
}

TEST_F(LevelHelperTest, NoTablesFallBackTo48And600) {
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(5), 48);
  const float clock = LevelHelper::GetTimeByLevel(5) + LevelHelper::GetBonusTime() + LevelHelper::GetTimeOffset(5);
  EXPECT_EQ(clock, 615.f);
}

TEST_F(LevelHelperTest, CountAndTimeFallBackIndependently) {
  WriteBuiltIn(R"({"level":{"count":[20],"time":[200]}})");
  // Remote: level 6 has a time rule but an empty count list at the root.
  RemoteConfigMgr::customLevel = R"({"level":{"time":[333],"5":{"count":[77],"time":[55]}}})";
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(5), 20);  // level number 6: remote count -1 -> built-in
  EXPECT_EQ(LevelHelper::GetTimeByLevel(5), 333.f);
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(4), 77);  // level number 5: remote rule "5"
  EXPECT_EQ(LevelHelper::GetTimeByLevel(4), 55.f);
}

TEST_F(LevelHelperTest, NonPositiveValuesFallThrough) {
  WriteBuiltIn(R"({"level":{"count":[0],"time":[-5]}})");
  RemoteConfigMgr::customLevel = R"({"level":{"count":[-1],"time":[0]}})";
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(3), 48);
  EXPECT_EQ(LevelHelper::GetTimeByLevel(3), 600.f);
}

TEST_F(LevelHelperTest, BadRemoteTableFallsBackToBuiltIn) {
  WriteBuiltIn(R"({"level":{"count":[21],"time":[210]}})");
  const std::string deep = R"({"level":{"count":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  const std::string deepRules = R"({"level":)" + std::string(20000, '{') + std::string(20000, '}') + "}";
  for (const std::string& bad : {std::string("{not json"), std::string(R"({"level":{"count":[1, "two"]}})"),
                                 std::string(R"({"levels":{}})"), deep, deepRules,
                                 // Entries no designer means: far more triples than a board holds,
                                 // a clock of over ten hours, anywhere in the tree.
                                 std::string(R"({"level":{"count":[2147483647],"time":[300]}})"),
                                 std::string(R"({"level":{"count":[30],"time":[36001]}})"),
                                 std::string(R"({"level":{"count":[30],"time":[300],"odd":{"count":[301],"time":[9]}}})")}) {
    eng::StaticState::ResetAll();
    eng::Resources::SetRoot(assets);
    ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
    RemoteConfigMgr::customLevel = bad;
    EXPECT_EQ(LevelHelper::GetObjectCountByLevel(3), 21) << bad.substr(0, 80);
    EXPECT_EQ(LevelHelper::GetTimeByLevel(3), 210.f) << bad.substr(0, 80);
    EXPECT_EQ(LevelHelper::CustomLevelData(), nullptr);
  }
  // The largest entries a designer may write are kept.
  eng::StaticState::ResetAll();
  ASSERT_TRUE(eng::Prefs::Open(h.saveDir()));
  RemoteConfigMgr::customLevel = R"({"level":{"count":[300],"time":[36000]}})";
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(3), LevelHelper::kMaxObjectCount);
  EXPECT_EQ(LevelHelper::GetTimeByLevel(3), static_cast<float>(LevelHelper::kMaxTime));
}

TEST_F(LevelHelperTest, RemoteValueArrivingAfterFirstLookupWaitsForNextRun) {
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(2), 48);
  RemoteConfigMgr::customLevel = R"({"level":{"count":[12],"time":[120]}})";
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(2), 48);
}

TEST_F(LevelHelperTest, TimeOffsetCycles) {
  EXPECT_EQ(LevelHelper::GetTimeOffset(0), 5);
  EXPECT_EQ(LevelHelper::GetTimeOffset(1), 5);
  EXPECT_EQ(LevelHelper::GetTimeOffset(2), -10);
  EXPECT_EQ(LevelHelper::GetTimeOffset(18), 10);
  EXPECT_EQ(LevelHelper::GetTimeOffset(19), 5);
}

TEST_F(LevelHelperTest, BonusTimeGrowsPerStepOfFailures) {
  RemoteConfigMgr::minLevelFailCount = 2;
  RemoteConfigMgr::bonusTime = 15;
  const int expect[] = {0, 0, 15, 15, 30, 30};
  for (int fails = 0; fails < 6; ++fails) {
    GameData::SetLevelFailCount(fails);
    EXPECT_EQ(LevelHelper::GetBonusTime(), expect[fails]) << fails;
  }
  RemoteConfigMgr::bonusTime = -1;
  EXPECT_EQ(LevelHelper::GetBonusTime(), 0);
  RemoteConfigMgr::bonusTime = 15;
  RemoteConfigMgr::minLevelFailCount = 0;
  EXPECT_EQ(LevelHelper::GetBonusTime(), 0);
}

TEST_F(LevelHelperTest, RestartReductionOnlyBelowTheCount) {
  EXPECT_EQ(LevelHelper::ReducedObjectCount(50, 4), 46);
  EXPECT_EQ(LevelHelper::ReducedObjectCount(50, 0), 50);
  EXPECT_EQ(LevelHelper::ReducedObjectCount(4, 4), 4);
  EXPECT_EQ(LevelHelper::ReducedObjectCount(4, 9), 4);
}

// The shipped curve: every level has its own positive answer (no fall-back), early levels
// are short, hard levels are bigger than the level before them, and a breather follows; the
// hard levels never get easier, and the curve still grows after level 40, up to level 500.
TEST(ShippedLevelTable, CurveIsCompleteAndShaped) {
  test::GameHarness h;
  ASSERT_TRUE(eng::Resources::Exists("DefaultLevelData.json")) << "run with TT_ASSETS=<build>/assets";
  LevelHelper::LoadDefaultLevelDataIfNeed();
  const CustomLevel* table = LevelHelper::DefaultLevelData();
  ASSERT_NE(table, nullptr);
  auto groups = [&](int n) { return table->GetCustomLevel(n).GetObjectCountByLevel(n); };
  for (int n = 2; n <= 500; ++n) {
    const CustomLevel& rule = table->GetCustomLevel(n);
    const int count = rule.GetObjectCountByLevel(n);
    const int time = rule.GetTimeByLevel(n);
    ASSERT_GT(count, 0) << n;
    ASSERT_GT(time, 0) << n;
    EXPECT_GE(time, count * 8) << "too little time per group at level " << n;
    if (n % 10 == 0) {
      EXPECT_GT(count, groups(n - 1)) << n;
      EXPECT_LT(groups(n + 1), count) << n;
      if (n > 10) {
        EXPECT_GE(count, groups(n - 10)) << n;
      }
    }
  }
  EXPECT_LE(table->GetCustomLevel(2).GetObjectCountByLevel(2), 10);
  // Past level 40, every kind of level is bigger a hundred levels on (a repeating loop is not).
  for (int n : {141, 145, 149, 150, 250, 399, 500}) EXPECT_GT(groups(n), groups(n - 100)) << "no growth up to " << n;
}

}  // namespace
}  // namespace tt
